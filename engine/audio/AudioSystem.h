#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/audio/AudioDevice.h"

namespace pf {

class Game;

/// The sound of one game. Without a device (headless runs, tests) it still keeps what plays, in order,
/// and for how long: a sound plays for its clip's length of game time, a looped one until stopped.
class AudioSystem {
public:
    using Voice = uint64_t; ///< 0 is no voice

    struct Played {
        std::string name; ///< the recipe's name
        double at;        ///< game time it started
        float volume;
        bool loop;
    };

    explicit AudioSystem(Game& game);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Opens the SDL_mixer output (window mode); returns an error message, or "" once sound is heard.
    /// Without a device everything goes on silently.
    std::string openDevice();
    void closeDevice();
    [[nodiscard]] bool deviceOpen() const { return device_ != nullptr; }

    /// Starts a clip; throws FieldError when its recipe is wrong (normally caught at scene load). Music
    /// and the other sounds each have a volume of their own that scales what is heard.
    Voice play(const SoundRef& clip, float volume = 1, bool loop = false, uint64_t owner = 0, bool music = false);
    void stop(Voice v);
    /// Stops every voice started for `owner` (an audio source's id).
    void stopOwner(uint64_t owner);
    void stopAll();
    [[nodiscard]] bool isPlaying(Voice v) const;

    /// The player's volumes (0 to 1) for music and for every other sound; they apply at once, also to
    /// what already plays.
    void setVolumes(float music, float sound);
    [[nodiscard]] float musicVolume() const { return musicVolume_; }
    [[nodiscard]] float soundVolume() const { return soundVolume_; }
    /// The volume a voice is heard at now (its own times its group's); 0 for one that has ended.
    [[nodiscard]] float heardVolume(Voice v) const;
    /// Voices playing now.
    [[nodiscard]] int playingCount() const;

    /// What was started since the game began (or since clearPlayed), oldest first; the oldest entries
    /// of a very long session are dropped.
    [[nodiscard]] const std::vector<Played>& history() const { return history_; }
    /// The names of history(), for tests that only care about the order.
    [[nodiscard]] std::vector<std::string> played() const;
    void clearPlayed() { history_.clear(); }

    /// Length in seconds of the clip's recipe (0 for no clip).
    [[nodiscard]] float clipLength(const SoundRef& clip);

private:
    struct Active {
        Voice id;
        uint64_t owner;
        double end; ///< game time it ends; ignored for loops
        bool loop;
        int64_t handle;
        float volume;
        bool music;
    };
    [[nodiscard]] bool alive(const Active& a) const;
    void prune();

    Game& game_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Active> active_;
    std::vector<Played> history_;
    Voice nextVoice_ = 0;
    float musicVolume_ = 1;
    float soundVolume_ = 1;
};

} // namespace pf
