#pragma once

namespace pf {
class Registry;
/// Registers the sound component (AudioSource) with its fields and operations.
void registerAudioTypes(Registry& r);
} // namespace pf
