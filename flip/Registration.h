#pragma once

namespace pf {
class Registry;
/// The ball-flip mode: flip ball, buttons, power plane, hazards, obstacles, menus and camera.
void registerFlipBehaviours(Registry& r);
} // namespace pf
