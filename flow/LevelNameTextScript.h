#pragma once
#include "engine/Behaviour.h"

namespace pf {

class UIText;

/// Labels a UI text with the name of its object's grandparent (a level group's name, say).
class LevelNameTextScript : public Behaviour {
public:
    Ref<UIText> myTex;

    void start() override;
};

} // namespace pf
