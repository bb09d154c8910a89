#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace pf {

/// The lock of a flip menu level ball: grey, inert and marked unless its level's key reads 1.
class LockedLevels : public Behaviour {
  public:
    /// "Level " followed by the number its parent is named with.
    std::string levelName;

    void awake() override;
    void UnLockLevels();

  private:
    void setLook(bool open);
};

} // namespace pf
