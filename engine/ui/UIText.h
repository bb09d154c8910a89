#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/TextAlignment.h"

namespace pf {

/// Text inside its RectTransform, centred vertically; lines split at '\n'.
class UIText : public Component {
  public:
    std::string text;
    /// Letter size (the em) in reference pixels.
    float fontSize = 48.0f;
    Color color = Color::white();
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;

    [[nodiscard]] std::string validate() const override;
};

} // namespace pf
