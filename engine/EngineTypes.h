#pragma once

namespace pf {
class Registry;
/// Registers every engine component type (camera, physics, drawing, UI, sound) with its fields.
void registerEngineTypes(Registry& r);
} // namespace pf
