#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/TextAlignment.h"

namespace pf {

/// Text placed in the world at its object, centred vertically; lines split at '\n'.
class TextMesh : public Component {
  public:
    std::string text;
    /// Height of a capital letter in world units.
    float fontSize = 0.5f;
    Color color = Color::white();
    int sortingOrder = 0;
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;

    [[nodiscard]] std::string validate() const override;
};

} // namespace pf
