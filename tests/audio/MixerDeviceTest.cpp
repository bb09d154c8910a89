// The SDL_mixer output, on SDL's dummy audio driver: sounds go through the device and the record stays
// the same as without one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

TEST(MixerDevice, PlaysStopsAndClosesOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto g = makeGame(1, gameAssets());
    std::string err = g->audio().openDevice();
    if (!err.empty()) GTEST_SKIP() << "no audio driver: " << err;
    ASSERT_TRUE(g->audio().deviceOpen());
    GameObject& o = g->createObject("Speaker");
    auto& s = o.addComponent<AudioSource>();
    s.clip = {"music", gameAssets() + "/sounds/music.json"};
    s.loop = true;
    s.play();
    for (const char* name : {"hit", "pop", "click", "hit"}) s.playOneShot({name, gameAssets() + "/sounds/" + name + ".json"});
    runSeconds(*g, 0.5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(g->audio().playingCount(), 1) << "the one-shots have ended, the music loops";
    EXPECT_EQ(g->audio().played(), (std::vector<std::string>{"music", "hit", "pop", "click", "hit"}));
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    g->audio().closeDevice();
    EXPECT_FALSE(g->audio().deviceOpen());
    s.play();
    EXPECT_TRUE(s.isPlaying()) << "without a device sound goes on silently";
}

} // namespace
} // namespace pf::test
