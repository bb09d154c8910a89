// Sound sources without a device: what plays, in order, and for how long in game time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/SceneLoader.h"
#include "engine/audio/AudioSource.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// The fixture clip "beep" lasts 0.2 s.
struct Speaker {
    // Owns the object and its source, so `source` is valid only as long as this game lives and the
    // component has not been destroyed.
    std::unique_ptr<Game> game = makeGame();
    AudioSource* source;
    explicit Speaker(bool loop = false) {
        GameObject& o = game->createObject("Speaker");
        source = &o.addComponent<AudioSource>();
        source->clip = {"beep", fixture("sounds/beep.json")};
        source->loop = loop;
    }
};

TEST(AudioSource, PlaysForTheClipLengthOfGameTime) {
    struct Case {
        const char* what;
        // The clip runs on scaled time: at half speed 0.35 s gives 0.175 s of the 0.2 s clip,
        // still playing, and 0.45 s gives 0.225 s, past its end.
        float speed;
        double after;
        bool playing;
    } cases[] = {
        {"just started", 1, 0.0, true},           {"before the end", 1, 0.15, true},
        {"after the end", 1, 0.25, false},        {"half speed, before", 0.5f, 0.35, true},
        {"half speed, after", 0.5f, 0.45, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Speaker s;
        s.game->setTimeScale(c.speed);
        EXPECT_FLOAT_EQ(s.source->clipLength(), 0.2f);
        s.source->play();
        runSeconds(*s.game, c.after);
        EXPECT_EQ(s.source->isPlaying(), c.playing);
        EXPECT_EQ(s.game->audio().playingCount(), c.playing ? 1 : 0);
    }
}

TEST(AudioSource, LoopsKeepPlayingUntilStopped) {
    Speaker s(true);
    s.source->play();
    // 25 times the clip's length, so only looping can keep it playing.
    runSeconds(*s.game, 5);
    EXPECT_TRUE(s.source->isPlaying());
    s.source->stop();
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.game->audio().playingCount(), 0);
}

TEST(AudioSource, PlayRestartsAndOneShotsOverlay) {
    Speaker s;
    SoundRef other{"beep", fixture("sounds/beep.json")};
    s.source->play();
    // The first play would end at 0.2 s. Restarted at 0.1 s, it lasts until 0.3 s, so it still
    // plays at 0.25 s and has ended at 0.35 s.
    runSeconds(*s.game, 0.1);
    s.source->play(); // restarts: a fresh 0.2 s from here
    s.source->playOneShot(other);
    EXPECT_EQ(s.game->audio().playingCount(), 2) << "the restart replaced the first play";
    runSeconds(*s.game, 0.15);
    EXPECT_TRUE(s.source->isPlaying());
    runSeconds(*s.game, 0.1);
    EXPECT_FALSE(s.source->isPlaying());
    // The record keeps every start, including the play that the restart cut short, so three
    // entries stand where at most two sounded together.
    EXPECT_EQ(s.game->audio().played(), (std::vector<std::string>{"beep", "beep", "beep"}));
    EXPECT_FALSE(s.game->audio().history()[2].loop);
}

TEST(AudioSource, SilencedWhenSwitchedOffRemovedOrDestroyed) {
    struct Case {
        const char* what;
        void (*silence)(Game&, AudioSource&);
    } cases[] = {
        {"disabled", [](Game&, AudioSource& a) { a.setEnabled(false); }},
        {"object deactivated", [](Game&, AudioSource& a) { a.gameObject().setActive(false); }},
        {"removed", [](Game& g, AudioSource& a) { g.destroy(a); }},
        {"object destroyed", [](Game& g, AudioSource& a) { g.destroy(a.gameObject()); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Speaker s(true);
        s.source->play();
        // A one-shot is started as well, because silencing the source has to end both it and the
        // looping clip.
        s.source->playOneShot(s.source->clip);
        c.silence(*s.game, *s.source);
        // A single frame is far shorter than the 0.2 s clip, so a count of zero cannot come from
        // the one-shot running out.
        runFrames(*s.game, 1);
        EXPECT_EQ(s.game->audio().playingCount(), 0);
    }
}

TEST(AudioSource, DisabledSourceStartsNothingAndPlayOnAwakePlaysWhenActivated) {
    Speaker s;
    s.source->setEnabled(false);
    // The refused play must not reach the record either, which is why the history is checked and
    // not just isPlaying.
    s.source->play();
    EXPECT_TRUE(s.game->audio().played().empty());

    auto g = makeGame();
    GameObject& o = g->createObject("Music");
    // Switched off before the component is added, so that the clip and flags can be set before the
    // source wakes; on an active object playOnAwake would be set too late to rely on.
    o.setActive(false);
    auto& music = o.addComponent<AudioSource>();
    music.clip = {"beep", fixture("sounds/beep.json")};
    music.playOnAwake = true;
    music.loop = true;
    EXPECT_TRUE(g->audio().played().empty());
    o.setActive(true);
    // No frame is run in between: activation itself has to start the sound.
    EXPECT_TRUE(music.isPlaying());
    ASSERT_EQ(g->audio().history().size(), 1u);
    EXPECT_TRUE(g->audio().history()[0].loop);
}

// Loads a scene whose AudioSource names `recipe` and returns the LoadError's text, or an empty
// string if the load succeeds. The recipe comes from the "bad" fixtures; just the scene is written
// here.
std::string loadError(const std::string& recipe) {
    auto dir = std::filesystem::temp_directory_path() / ("pf_sound_" + recipe);
    std::filesystem::create_directories(dir);
    auto scene = (dir / "speaker.json").string();
    std::ofstream(scene)
        << R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": ")" << recipe
        << R"("}]}]})";
    auto g = makeGame(1, fixture("bad"));
    // With an empty build list the scene is reached by its path alone.
    g->setBuildList({});
    std::string msg;
    try {
        g->loadSceneFileNow(scene);
    } catch (const LoadError& e) {
        msg = e.what();
    }
    // Reached after a refusal as well as after a successful load, since the handler only stores
    // the message.
    std::filesystem::remove_all(dir);
    return msg;
}

TEST(AudioSource, BadRecipesAreRefusedWithFileObjectAndKey) {
    struct Case {
        const char* name;
        // Each fragment must occur in the message: for most cases the key inside the recipe and
        // the reason, for "syntax" the line and column.
        std::vector<std::string> says;
    } cases[] = {
        {"syntax", {"sounds/syntax.json:2:1", "syntax error"}},
        {"no_tone", {"key \"parts[0].tone\"", "frequency"}},
        {"bad_wave", {"key \"parts[0].wave\"", "\"piano\""}},
        {"bad_note", {"key \"tracks[0].notes[1]\"", "\"H4\" is not a note"}},
        {"long_envelope", {"key \"parts[0].envelope\"", "longer than the sound"}},
        {"unknown_key", {"key \"parts[0].pitch\"", "unknown key"}},
        {"loud", {"key \"volume\"", "from 0 to 1"}},
        {"missing", {"no sounds file \"missing\""}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string msg = loadError(c.name);
        ASSERT_FALSE(msg.empty()) << "the load should have been refused";
        // These three checks cover the outer place, the scene that asked for the sound; `says`
        // covers the fault within the recipe, so one message must carry both.
        EXPECT_NE(msg.find("speaker.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("object \"Speaker\""), std::string::npos) << msg;
        EXPECT_NE(msg.find("key \"AudioSource.clip\""), std::string::npos) << msg;
        for (auto& s : c.says)
            EXPECT_NE(msg.find(s), std::string::npos) << "missing \"" << s << "\" in: " << msg;
    }
}

} // namespace
} // namespace pf::test
