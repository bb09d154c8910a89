#pragma once
#include "mechanisms/TanMov.h"

namespace pf {

/// `TanMov` under the other name levels use for it.
class TanMovement : public TanMov {};

} // namespace pf
