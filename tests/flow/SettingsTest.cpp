// The settings and pause panels, and the questions asked before erasing the progress or quitting.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/Vocabulary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "flow/ConfirmDialog.h"
#include "flow/PausePanel.h"
#include "flow/PlayerKeys.h"
#include "flow/SettingsPanel.h"
#include "tests/flow/FlowGame.h"

namespace pf::test {
namespace {

// Presses the first button with this name at or below `under`, then runs a frame so that its
// effect shows. Names repeat between panels and inside one, so the starting object and the order
// of the children decide which button is meant.
void click(Game& g, GameObject& under, const std::string& name) {
    // A std::function rather than auto, because the lambda has to call itself by name.
    std::function<GameObject*(GameObject&)> find = [&](GameObject& o) -> GameObject* {
        // The name alone is not enough: an object of the same name without a UIButton is passed
        // over and the search goes on below it.
        if (o.name() == name && o.getComponent<UIButton>()) return &o;
        for (GameObject* c : o.children())
            if (GameObject* f = find(*c)) return f;
        return nullptr;
    };
    GameObject* b = find(under);
    // A fatal assertion returns from this helper only, not from the test that called it, and it
    // needs a function that returns void.
    ASSERT_NE(b, nullptr) << name;
    b->getComponent<UIButton>()->click();
    runFrames(g, 1);
}

SettingsPanel& settingsOf(Game& g) {
    return *g.findObjectOfType<SettingsPanel>();
}
ConfirmDialog& dialogOf(Game& g) {
    return *ConfirmDialog::of(g);
}

// The loudness of the first music source that is playing: its own volume times the music volume.
// -1 means that no music plays at all, which keeps "playing but silent", a plain 0, apart from
// "stopped".
float musicHeard(Game& g) {
    for (AudioSource* s : g.findObjectsOfType<AudioSource>())
        if (s->music && s->isPlaying()) return g.audio().musicVolume() * s->volume;
    return -1;
}

TEST(Settings, MusicAndSoundSwitchesAndVolumesAreHeardAtOnceAndKeptForTheNextRun) {
    // The process id keeps test runs side by side out of each other's files. The directory is
    // cleared first in case an earlier process with the same id left one behind.
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("pinfall-settings-" + std::to_string(::getpid())))
            .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Each call is a new run of the game on the same settings file, which makes the second call a
    // restart.
    auto start = [&] {
        GameOptions o;
        o.assetsDir = gameAssets();
        o.settingsPath = dir + "/settings.db";
        auto g = std::make_unique<Game>(registry(), o);
        g->setErrorSink([](const std::string&) {});
        startGame(*g, vocab::kGamePlayScene);
        runFrames(*g, 2);
        return g;
    };
    {
        // The block ends this run: the game is destroyed at its closing brace, before the next one
        // opens the same file.
        auto g = start();
        EXPECT_FLOAT_EQ(g->audio().musicVolume(), 1);
        EXPECT_GT(musicHeard(*g), 0) << "the menu music plays";
        click(*g, *g->find("Menu Canvas"), "Settings Button");
        SettingsPanel& panel = settingsOf(*g);
        ASSERT_TRUE(panel.isOpen());
        GameObject& card = *panel.panel;
        click(*g, card, "Switch"); // the first switch is music's
        EXPECT_EQ(g->settings().getInt(keys::kMusicOff), 1);
        EXPECT_EQ(panel.musicSwitch->text, "OFF");
        EXPECT_FLOAT_EQ(g->audio().musicVolume(), 0);
        EXPECT_FLOAT_EQ(musicHeard(*g), 0) << "what already plays goes quiet";
        EXPECT_FLOAT_EQ(g->audio().soundVolume(), 1) << "sounds are switched apart from music";
        panel.SoundDown();
        panel.SoundDown();
        panel.SoundDown();
        runFrames(*g, 1);
        // Three steps of 10 from 100. The store keeps whole percent, and the audio system gets the
        // same value as a fraction, 0.7.
        EXPECT_EQ(g->settings().getInt(keys::kSoundVolume), 70);
        EXPECT_FLOAT_EQ(g->audio().soundVolume(), 0.7f);
        // Twelve more steps would lead from 70 to -50, so this runs into the lower limit of 10.
        for (int i = 0; i < 12; ++i)
            panel.SoundDown();
        EXPECT_EQ(g->settings().getInt(keys::kSoundVolume), 10) << "the switch, not the volume, goes silent";
        click(*g, card, "Close");
        EXPECT_FALSE(panel.isOpen());
    }
    {
        auto g = start();
        EXPECT_FLOAT_EQ(g->audio().musicVolume(), 0) << "music stays off after a restart of the game";
        EXPECT_FLOAT_EQ(g->audio().soundVolume(), 0.1f);
        g->loadScene("3");
        runFrames(*g, 2);
        EXPECT_FLOAT_EQ(g->audio().musicVolume(), 0) << "and in a level";
    }
    // Both games are gone by now, so nothing holds the file any more.
    std::filesystem::remove_all(dir);
}

TEST(Settings, ResetProgressAsksAndErasesOnlyOnYes) {
    FlowGame g(vocab::kMainMenuScene);
    runFrames(*g, 1);
    // Stands for the player's progress: level 12 passed. The key must survive each "no" and go
    // with the "yes".
    g->settings().setInt("12", 1);
    SettingsPanel& panel = settingsOf(*g);
    panel.Open();
    runFrames(*g, 1);
    click(*g, *panel.panel, "Reset");
    ConfirmDialog& dialog = dialogOf(*g);
    EXPECT_TRUE(dialog.isOpen());
    EXPECT_EQ(g->settings().getInt("12"), 1) << "asked, not done";
    click(*g, *dialog.panel, "No");
    EXPECT_EQ(g->settings().getInt("12"), 1);
    EXPECT_TRUE(panel.isOpen()) << "back on the settings panel";
    panel.ResetProgress();
    runFrames(*g, 1);
    // Both the question and the settings panel below it are open and could answer the back key.
    // Only the topmost may take it, or one press would close the two together.
    g.press(Key::Escape);
    EXPECT_FALSE(dialog.isOpen()) << "the back key answers no";
    EXPECT_TRUE(panel.isOpen()) << "and closes only the question";
    EXPECT_EQ(g->settings().getInt("12"), 1);
    panel.ResetProgress();
    runFrames(*g, 1);
    click(*g, *dialog.panel, "Yes");
    EXPECT_EQ(g->settings().getInt("12"), 0);
}

TEST(Settings, TheBackKeyOnTheMainMenuAsksBeforeQuitting) {
    for (const char* scene : {"GamePlay", "MainMenu"}) {
        FlowGame g(scene);
        runFrames(*g, 1);
        g.press(Key::Escape);
        ConfirmDialog& dialog = dialogOf(*g);
        EXPECT_FALSE(g->quitRequested()) << scene;
        EXPECT_TRUE(dialog.isOpen()) << scene;
        runFrames(*g, 1);
        g.press(Key::Escape);
        EXPECT_FALSE(dialog.isOpen()) << scene << ": a second back key is a no";
        // An extra frame catches a press that closes the question and is then taken as a new wish
        // to quit.
        runFrames(*g, 1);
        EXPECT_FALSE(dialog.isOpen()) << scene << ": and does not ask again";
        // Holding the key does not quit either.
        g->input().beginFrame();
        g->input().keyDown(Key::Escape);
        // Half a second's worth of frames at 60 a second with the key held down: no number of them
        // may add up to a yes.
        runFrames(*g, 30);
        g->input().keyUp(Key::Escape);
        EXPECT_FALSE(g->quitRequested()) << scene;
        runFrames(*g, 1);
        g.press(Key::Escape);
        ASSERT_TRUE(dialog.isOpen()) << scene;
        // Only this answer raises the quit request; each check before it found the request still
        // unset.
        click(*g, *dialog.panel, "Yes");
        EXPECT_TRUE(g->quitRequested()) << scene;
    }
    // With the settings panel up the back key closes it and asks nothing.
    FlowGame g(vocab::kMainMenuScene);
    runFrames(*g, 1);
    settingsOf(*g).Open();
    runFrames(*g, 1);
    // The same key on the same scene as above, but with the settings panel open it must be used up
    // there and not reach the question.
    g.press(Key::Escape);
    EXPECT_FALSE(settingsOf(*g).isOpen());
    EXPECT_FALSE(dialogOf(*g).isOpen());
}

TEST(Settings, PauseStopsTheLevelsClockAndItsButtonsResumeOrOpenTheSettings) {
    FlowGame g("2");
    runFrames(*g, 5);
    PausePanel& pause = *g->findObjectOfType<PausePanel>();
    click(*g, *g->find("HUD"), "Pause Button");
    ASSERT_TRUE(pause.isOpen());
    EXPECT_FLOAT_EQ(g->timeScale(), 0);
    // Time is compared for exact equality, which works because a time scale of 0 adds nothing in
    // any of the 30 frames.
    double t = g->sceneTime();
    runFrames(*g, 30);
    EXPECT_DOUBLE_EQ(g->sceneTime(), t) << "nothing moves while paused";
    click(*g, *pause.panel, "Settings");
    EXPECT_TRUE(settingsOf(*g).isOpen());
    // Closing the settings must lead back to the pause panel, whose Resume button is pressed next.
    settingsOf(*g).Close();
    click(*g, *pause.panel, "Resume");
    EXPECT_FALSE(pause.isOpen());
    EXPECT_FLOAT_EQ(g->timeScale(), 1);
    // Paused a second time so that the level can be left from the pause panel, the other way out
    // besides Resume.
    click(*g, *g->find("HUD"), "Pause Button");
    click(*g, *pause.panel, "Levels");
    EXPECT_EQ(g->activeSceneName(), vocab::kLevelSelectionScene);
    EXPECT_EQ(g->settings().getInt(vocab::kLevelNumber), 2) << "saved as the HUD's own button does";
}

} // namespace
} // namespace pf::test
