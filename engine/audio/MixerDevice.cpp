/*
 * Plays clips on SDL_mixer's channels. open() starts the audio subsystem and then the mixer, and
 * the destructor closes them in reverse. play() takes a chunk from chunkFor(), lets the mixer
 * choose a channel and notes a new handle for it in owner_; stop() and setVolume() act only while
 * owner_ still holds the handle they are given.
 */
#include "engine/audio/MixerDevice.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/AssetCache.h"

namespace pf {

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kMixChannels = 32;
// Serial 3 on channel 5 gives 3 * 256 + 5 = 773. Eight bits leave room for 256 channels, so
// kMixChannels must not go above that.
constexpr int kChannelBits = 8; // a handle is (serial << kChannelBits) | mixer channel
} // namespace

std::unique_ptr<MixerDevice> MixerDevice::open(AssetCache& assets, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No format changes allowed: SDL converts, so our samples always match what we asked for.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        // No object exists yet whose destructor would undo the SDL_InitSubSystem() above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kMixChannels);
    auto d = std::unique_ptr<MixerDevice>(new MixerDevice(assets, kRate, kChannels));
    d->owner_.assign(kMixChannels, -1);
    return d;
}

MixerDevice::~MixerDevice() {
    // Channels must be silent before the chunks they read from are freed. The samples themselves
    // belong to the asset cache and outlive this.
    Mix_HaltChannel(-1);
    for (auto& [path, c] : chunks_)
        Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerDevice::chunkFor(const SoundClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) return it->second;
    // SDL_mixer only reads the samples it is given.
    const std::vector<int16_t>& samples = assets_.samples(clip, rate_, channels_);
    // The chunk points at the cache's samples without copying them, so that vector must stay in
    // place for as long as the chunk lives.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples.data())),
                                         static_cast<Uint32>(samples.size() * sizeof(int16_t)));
    if (!chunk) return nullptr;
    chunks_.emplace(clip.path, chunk);
    return chunk;
}

int64_t MixerDevice::play(const SoundClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return -1;
    // Channel -1 asks for any free one, and the call fails when all are busy. A loop count of -1
    // repeats without end, 0 plays once.
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(owner_.size())) return -1;
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    int64_t handle = (++serial_ << kChannelBits) | ch;
    owner_[static_cast<size_t>(ch)] = handle;
    return handle;
}

void MixerDevice::stop(int64_t handle) {
    if (handle < 0) return;
    int ch = static_cast<int>(handle & ((1 << kChannelBits) - 1));
    // The channel may have finished and been taken by a later sound; leave that one alone.
    if (ch < static_cast<int>(owner_.size()) && owner_[static_cast<size_t>(ch)] == handle) {
        Mix_HaltChannel(ch);
        owner_[static_cast<size_t>(ch)] = -1;
    }
}

void MixerDevice::setVolume(int64_t handle, float volume) {
    if (handle < 0) return;
    int ch = static_cast<int>(handle & ((1 << kChannelBits) - 1));
    if (ch < static_cast<int>(owner_.size()) && owner_[static_cast<size_t>(ch)] == handle)
        Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerDevice::stopAll() {
    Mix_HaltChannel(-1);
    std::fill(owner_.begin(), owner_.end(), -1);
}

} // namespace pf
