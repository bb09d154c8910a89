// The objects that outlive scene loads, the loading scene, and a game started at any scene.
#include <gtest/gtest.h>

#include "ads/AdService.h"
#include "ads/Rewards.h"
#include "core/Vocabulary.h"
#include "flow/AudioManager.h"
#include "flow/DestroyAfterLoad.h"
#include "flow/DntDestroyOnLoad.h"
#include "flow/MMCanvas.h"
#include "engine/Camera.h"
#include "tests/flow/FlowGame.h"

namespace pf::test {
namespace {

// The counts are compared as a whole by the defaulted ==, so one expectation covers them all and a
// new field joins the comparison by itself. It must also be added to count(), the printer and
// kOneOfEach.
struct Survivors {
    size_t ads, rewards, keepers, overlays, music, audio;
    bool operator==(const Survivors&) const = default;
};

// The braces fill the fields by position and they are all size_t, so two entries swapped here
// would still compile. Keep the order of the struct.
Survivors count(Game& g) {
    return {g.findObjectsOfType<AdService>().size(),       g.findObjectsOfType<Rewards>().size(),
            g.findObjectsOfType<DntDestroyOnLoad>().size(), g.findObjectsOfType<DestroyAfterLoad>().size(),
            g.findAllWithTag(vocab::kBGMusic).size(),       g.findObjectsOfType<AudioManager>().size()};
}

// gtest picks this up to print a failed comparison with named counts. It has to stay in the
// namespace of Survivors, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const Survivors& s) {
    return os << "ads " << s.ads << ", rewards " << s.rewards << ", keepers " << s.keepers << ", overlays "
              << s.overlays << ", music " << s.music << ", audio " << s.audio;
}

const Survivors kOneOfEach{1, 1, 1, 1, 1, 1};

TEST(PersistentObjects, LoadingTheirSceneAgainLeavesOneOfEach) {
    FlowGame g(vocab::kGamePlayScene);
    runFrames(*g, 2);
    ASSERT_EQ(count(*g), kOneOfEach);
    // The pointers are kept to check identity at the end: the counts alone would also pass if the
    // newcomers replaced the objects that were there first.
    AdService* ads = g->instance<AdService>();
    GameObject* music = g->findWithTag(vocab::kBGMusic);
    for (int i = 0; i < 2; ++i) {
        g->loadScene(vocab::kGamePlayScene);
        // A load settles over two frames: after the first the old and the new music object both
        // exist, after the second only one is left. Counting one frame too early gives 2.
        runFrames(*g, 1);
        EXPECT_EQ(count(*g).music, 2u) << "both music objects meet in the first frame";
        runFrames(*g, 1);
        EXPECT_EQ(count(*g), kOneOfEach) << "after load " << i + 1;
    }
    EXPECT_EQ(g->instance<AdService>(), ads);
    EXPECT_EQ(g->findWithTag(vocab::kBGMusic), music) << "the one that was there first plays on";
    g->loadScene("9");
    runFrames(*g, 2);
    EXPECT_EQ(count(*g), kOneOfEach) << "and into a level";
    EXPECT_EQ(g->findObjectOfType<MMCanvas>(), nullptr);
}

TEST(PersistentObjects, AGameStartedAtAnySceneHasThemAsIfItCameThroughTheMenus) {
    for (const char* scene : {"MainMenu", "1", "150", "306", "LevelSelection"}) {
        FlowGame g(scene);
        EXPECT_EQ(g->activeSceneName(), scene);
        // Checked before any frame has run, so this is what the start itself put into the scene.
        EXPECT_EQ(g->findObjectOfType<MMCanvas>() != nullptr, std::string(scene) == "MainMenu")
            << "only their own objects come along, not the rest of their scene";
        runFrames(*g, 2);
        EXPECT_EQ(count(*g), kOneOfEach) << scene;
        EXPECT_NE(g->instance<AdService>(), nullptr) << scene;
        EXPECT_TRUE(g->findWithTag(vocab::kBGMusic)->survivesSceneLoad()) << scene;
        // The message guards front() itself, so it holds whether or not there is an error to show.
        EXPECT_TRUE(g.errors.empty()) << scene << ": " << (g.errors.empty() ? "" : g.errors.front());
    }
}

TEST(PersistentObjects, ASceneFileStartedDirectlyHasThemToo) {
    // This test goes without FlowGame because it starts from a path, so it sets an error sink of
    // its own, which drops the messages.
    auto g = makeGame(1, gameAssets());
    g->setErrorSink([](const std::string&) {});
    startGameFromFile(*g, gameAssets() + "/scenes/3.json");
    runFrames(*g, 2);
    EXPECT_EQ(g->activeSceneName(), "3");
    EXPECT_EQ(count(*g), kOneOfEach);
}

TEST(PersistentObjects, TheFirstSceneStartsAloneAndGivesWayToTheMenuAfterFiveSeconds) {
    FlowGame g("");
    EXPECT_EQ(g->activeSceneName(), "Loading");
    EXPECT_EQ(g->findObjectOfType<AdService>(), nullptr);
    // The two runs bracket the five seconds: 4.95 must be too early, and 4.95 + 0.1 = 5.05 must be
    // late enough.
    runSeconds(*g, 4.95);
    EXPECT_EQ(g->activeSceneName(), "Loading");
    runSeconds(*g, 0.1);
    EXPECT_EQ(g->activeSceneName(), vocab::kGamePlayScene);
    runFrames(*g, 1);
    EXPECT_EQ(count(*g), kOneOfEach);
}

TEST(PersistentObjects, TheOverlayFollowsTheCamera) {
    FlowGame g("3");
    runFrames(*g, 1);
    GameObject& overlay = g->instance<DestroyAfterLoad>()->gameObject();
    GameObject& cam = g->mainCamera()->gameObject();
    // The z of -10 is the telling part: the overlay is expected at z 0, so it takes x and y from
    // the camera but not its depth.
    cam.setPosition({0.5f, -1, -10});
    runFrames(*g, 1);
    EXPECT_EQ(overlay.position(), Vec3(0.5f, -1, 0));
}

} // namespace
} // namespace pf::test
