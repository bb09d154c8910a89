#pragma once
#include "app/HeadlessRunner.h"

namespace pf {
/// Plays the game in a 540 × 960 window; returns the exit code. Without a display it says so.
int runWindow(const RunOptions& options);
} // namespace pf
