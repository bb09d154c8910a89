#pragma once
#include "engine/Behaviour.h"

namespace pf {

class TextMesh;

/// A world text far behind everything that shows the scene's name without its first six characters
/// ("Level 12" shows "12").
class BGTextScript : public Behaviour {
public:
    // Our world text is its own renderer, so both name the same component.
    Ref<TextMesh> myMesh;
    Ref<TextMesh> myText;

    void start() override;
};

} // namespace pf
