/*
 * Makes AudioSource known to the registry by name: its clip, flags and volume become fields, and
 * of its methods play() and stop() become operations.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/FieldCodecs.h"
#include "engine/Registry.h"
#include "engine/audio/AudioSource.h"

namespace pf {

void registerAudioTypes(Registry& r) {
    r.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("music", &AudioSource::music)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

} // namespace pf
