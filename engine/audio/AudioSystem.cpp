/*
 * Keeps a record of voices on game time: play() adds an entry, the stop calls remove it, and the
 * queries judge by the record alone, without asking the device. Each entry also holds the device's
 * handle, -1 when the device plays nothing for it, so that stops and volume changes can be passed
 * on.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/AssetCache.h"
#include "engine/Game.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/MixerDevice.h"

namespace pf {

namespace {
// Reaching 8192 entries drops the oldest 2048 at once, so the rest are shifted once in 2048 plays
// and not at every one.
constexpr size_t kHistoryLimit = 8192;
}

AudioSystem::AudioSystem(Game& game) : game_(game) {}
AudioSystem::~AudioSystem() = default;

std::string AudioSystem::openDevice() {
    if (device_) return {};
    std::string error;
    device_ = MixerDevice::open(game_.assets(), error);
    return device_ ? std::string() : error;
}

void AudioSystem::closeDevice() {
    device_.reset();
    // The voices go on in the record. Their old handles mean nothing to a device opened later, and
    // MixerDevice ignores -1.
    for (auto& a : active_)
        a.handle = -1;
}

bool AudioSystem::alive(const Active& a) const {
    return a.loop || game_.time().time < a.end;
}

void AudioSystem::prune() {
    std::erase_if(active_, [&](const Active& a) { return !alive(a); });
}

AudioSystem::Voice AudioSystem::play(const SoundRef& ref, float volume, bool loop, uint64_t owner, bool music) {
    if (!ref) return 0;
    const SoundClip& clip = game_.assets().sound(ref);
    // Ended voices may stay in the list until the next play(), which is why the queries test
    // alive() themselves.
    prune();
    volume = std::clamp(volume, 0.0f, 1.0f);
    // The counter is raised before use, so the first voice is 1 and 0 stays free for "no voice".
    Active a{++nextVoice_, owner, game_.time().time + clip.length, loop, -1, volume, music};
    // The entry keeps the voice's own volume and the device gets the scaled one: 0.5 at a music
    // volume of 0.4 is played at 0.2. setVolumes() can then rescale from the 0.5.
    if (device_) a.handle = device_->play(clip, volume * (music ? musicVolume_ : soundVolume_), loop);
    active_.push_back(a);
    // A long session must not grow without bound; tests read far fewer than this.
    if (history_.size() >= kHistoryLimit)
        history_.erase(history_.begin(), history_.begin() + kHistoryLimit / 4);
    history_.push_back({clip.name, game_.time().time, volume, loop});
    return a.id;
}

void AudioSystem::stop(Voice v) {
    auto it = std::find_if(active_.begin(), active_.end(), [&](const Active& a) { return a.id == v; });
    if (it == active_.end()) return;
    if (device_) device_->stop(it->handle);
    active_.erase(it);
}

void AudioSystem::stopOwner(uint64_t owner) {
    std::erase_if(active_, [&](const Active& a) {
        if (a.owner != owner) return false;
        if (device_) device_->stop(a.handle);
        return true;
    });
}

void AudioSystem::stopAll() {
    if (device_) device_->stopAll();
    active_.clear();
}

bool AudioSystem::isPlaying(Voice v) const {
    return std::any_of(active_.begin(), active_.end(),
                       [&](const Active& a) { return a.id == v && alive(a); });
}

void AudioSystem::setVolumes(float music, float sound) {
    music = std::clamp(music, 0.0f, 1.0f);
    sound = std::clamp(sound, 0.0f, 1.0f);
    if (music == musicVolume_ && sound == soundVolume_) return;
    musicVolume_ = music;
    soundVolume_ = sound;
    if (device_)
        for (const Active& a : active_) device_->setVolume(a.handle, a.volume * (a.music ? music : sound));
}

float AudioSystem::heardVolume(Voice v) const {
    for (const Active& a : active_)
        if (a.id == v && alive(a)) return a.volume * (a.music ? musicVolume_ : soundVolume_);
    return 0;
}

int AudioSystem::playingCount() const {
    return static_cast<int>(
        std::count_if(active_.begin(), active_.end(), [&](const Active& a) { return alive(a); }));
}

std::vector<std::string> AudioSystem::played() const {
    std::vector<std::string> names;
    names.reserve(history_.size());
    for (auto& p : history_)
        names.push_back(p.name);
    return names;
}

float AudioSystem::clipLength(const SoundRef& clip) {
    return clip ? game_.assets().sound(clip).length : 0.0f;
}

} // namespace pf
