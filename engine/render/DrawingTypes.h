#pragma once

namespace pf {

class Registry;

/// Registers the sprite, line strip, trail, world text and particle parts and the UI parts
/// (Canvas, RectTransform, UIImage, UIText, UIButton, ScrollRect) with their authored fields and operations.
void registerDrawingTypes(Registry& registry);

} // namespace pf
