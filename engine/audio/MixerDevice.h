#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace pf {

/// Sound through SDL_mixer. Clips are synthesised at the device's rate on first play and kept. SDL_mixer
/// has one output per process, so only one game at a time (window mode) opens a device.
class MixerDevice final : public AudioDevice {
public:
    /// Opens the default output; returns null and sets `error` when there is none.
    static std::unique_ptr<MixerDevice> open(std::string& error);
    ~MixerDevice() override;

    int64_t play(const SoundClip& clip, float volume, bool loop) override;
    void stop(int64_t handle) override;
    void setVolume(int64_t handle, float volume) override;
    void stopAll() override;

private:
    struct Chunk {
        std::vector<int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    MixerDevice(int rate, int channels) : rate_(rate), channels_(channels) {}
    Mix_Chunk* chunkFor(const SoundClip& clip);

    int rate_;
    int channels_;
    std::map<std::string, Chunk> chunks_; // by recipe path
    std::vector<int64_t> owner_;          // the handle now playing on each mixer channel
    int64_t serial_ = 0;
};

} // namespace pf
