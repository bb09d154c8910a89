#pragma once
#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace pf {

/// Draws a picture centred on its object, turned by the object's z angle and scaled by its scale.
class SpriteRenderer : public Component {
  public:
    PictureRef picture;
    Color color = Color::white();
    int sortingOrder = 0;
    /// World size before the object's scale; [0, 0] takes it from the picture (100 px of viewBox = 1 unit).
    Vec2 size{};
    bool flipX = false;
    bool flipY = false;

    /// The size actually drawn before the object's scale (`size`, or the picture's own).
    [[nodiscard]] Vec2 worldSize() const;
    [[nodiscard]] std::string validate() const override;
};

} // namespace pf
