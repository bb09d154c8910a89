#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/SoundClip.h"

namespace pf {

/// Where sound goes out. The audio system keeps the record of what plays; a device only makes it
/// heard, so a run without one (headless, tests) behaves the same.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Starts a clip; returns a handle for stop(), or -1 when it cannot be played now.
    virtual int64_t play(const SoundClip& clip, float volume, bool loop) = 0;
    virtual void stop(int64_t handle) = 0;
    /// Changes the volume of a clip that plays (a handle that has ended is left alone).
    virtual void setVolume(int64_t handle, float volume) = 0;
    virtual void stopAll() = 0;
};

} // namespace pf
