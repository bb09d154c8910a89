#pragma once
#include "engine/Behaviour.h"

namespace pf {

/// Does nothing; objects carry it as if it were absent.
class NewBehaviourScript : public Behaviour {};

} // namespace pf
