#pragma once
#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace pf {

/// Fills its RectTransform with a picture (or a plain rectangle of `color` when there is none).
class UIImage : public Component {
  public:
    PictureRef picture;
    Color color = Color::white();
    /// Takes pointer presses (the canvas then keeps them from the world).
    bool raycastTarget = true;
    /// Keeps the picture's shape inside the rectangle instead of stretching it.
    bool preserveAspect = false;

    [[nodiscard]] std::string validate() const override;
};

} // namespace pf
