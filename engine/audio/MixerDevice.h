#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace pf {

class AssetCache;

/// Sound through SDL_mixer. Clips are synthesised at the device's rate on first play (kept by the asset
/// cache, so a new game in the same process finds them made). SDL_mixer
/// has one output per process, so only one game at a time (window mode) opens a device.
class MixerDevice final : public AudioDevice {
public:
    /// Opens the default output; returns null and sets `error` when there is none.
    static std::unique_ptr<MixerDevice> open(AssetCache& assets, std::string& error);
    ~MixerDevice() override;

    int64_t play(const SoundClip& clip, float volume, bool loop) override;
    void stop(int64_t handle) override;
    void setVolume(int64_t handle, float volume) override;
    void stopAll() override;

private:
    MixerDevice(AssetCache& assets, int rate, int channels)
        : assets_(assets), rate_(rate), channels_(channels) {}
    Mix_Chunk* chunkFor(const SoundClip& clip);

    AssetCache& assets_;
    int rate_;
    int channels_;
    std::map<std::string, Mix_Chunk*> chunks_; // by recipe path; the samples stay in the asset cache
    std::vector<int64_t> owner_;               // the handle now playing on each mixer channel
    int64_t serial_ = 0;
};

} // namespace pf
