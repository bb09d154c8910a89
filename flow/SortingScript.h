#pragma once
#include "engine/Behaviour.h"

namespace pf {

class TextMesh;

/// A world text in front of its neighbours that shows the name of its object's grandparent.
class SortingScript : public Behaviour {
public:
    // Our world text is its own renderer, so both name the same component.
    Ref<TextMesh> myMesh;
    Ref<TextMesh> myText;

    void awake() override;
};

} // namespace pf
