// The main menu's links and keys, and the scene dressing that reads scene and object names.
#include <gtest/gtest.h>

#include "core/Vocabulary.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "flow/Background.h"
#include "flow/MMCanvas.h"
#include "tests/flow/FlowGame.h"

namespace pf::test {
namespace {

// Checks the main menu by clicking its buttons, and the backgrounds and labels that scenes set up
// from their names or positions. A Menu is a running game whose URL opener is hooked, so that
// links end up in a list, in the order they were opened. The hook points back at the Menu, which
// therefore has to stay where it was built while the game runs. The dressing tests use plain
// games, one of them on small fixture scenes.
struct Menu : FlowGame {
    std::vector<std::string> opened;
    explicit Menu(const std::string& scene = vocab::kMainMenuScene) : FlowGame(scene) {
        // Set once the game has been started, so only links opened after that are kept.
        game->platform().urls().setHook([this](const std::string& url) {
            opened.push_back(url);
            return std::string();
        });
    }
    MMCanvas& canvas() { return *game->findObjectOfType<MMCanvas>(); }
    // Calls the button itself, with no pointer involved, so it does not show that the button can
    // be reached on screen. The name must exist in the scene.
    void click(const std::string& button) { game->find(button)->getComponent<UIButton>()->click(); }
};

TEST(MainMenu, OpensWithThePromoHiddenAndItsLinksGoThroughTheUrlOpener) {
    for (const char* scene : {"GamePlay", "MainMenu"}) {
        Menu m(scene);
        // A leftover value, so that the 0 read after the first frame proves a reset and not just
        // an unset key.
        m->settings().setInt(vocab::kBanner, 4);
        runFrames(*m, 1);
        EXPECT_EQ(m->settings().getInt(vocab::kBanner), 0) << scene;
        GameObject& promo = *m.canvas().banner;
        EXPECT_FALSE(promo.activeSelf()) << scene;

        m.click("Rate Button");
        runFrames(*m, 2);
        EXPECT_TRUE(promo.activeSelf()) << scene << ": the rate button brings up the promo";
        m.click("Rate");
        EXPECT_FALSE(promo.activeSelf());
        m.click("Privacy Button");
        const PlatformSettings& urls = m->platform().settings();
        // The order matters: the promo's button opened the store page first, then came the privacy
        // policy.
        EXPECT_EQ(m.opened, (std::vector<std::string>{urls.storePageUrl, urls.privacyPolicyUrl})) << scene;
        runFrames(*m, 3);
        EXPECT_FALSE(promo.activeSelf()) << scene << ": stays closed";

        m.click("Play Button");
        runFrames(*m, 1);
        EXPECT_EQ(m->activeSceneName(), vocab::kLevelSelectionScene) << scene;
    }
}

TEST(MainMenu, TheBallPlaysWithoutAHudAndNeverWins) {
    Menu m;
    runSeconds(*m, 12);
    EXPECT_FALSE(m->log().contains("YouWin!"));
    EXPECT_FALSE(m->log().contains("GameOver"));
    // The message is only built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(m.errors.empty()) << m.errors.front();
}

TEST(SceneDressing, BackgroundPicksItsPictureByBuildPositionUnlessTheLevelNamesItsWorld) {
    struct Case {
        int position, picture;
    } cases[] = {{0, -1}, {1, -1}, {2, 0}, {31, 0}, {32, 1}, {61, 1}, {62, 2}, {92, 3}, {121, 3}, {122, 4}, {151, 4}, {152, -1}, {308, -1}};
    // Most pairs sit at the edges of a range: 31 still gives picture 0 and 32 gives 1; 151 gives 4
    // and 152 gives -1, as do positions 0 and 1.
    for (auto c : cases) EXPECT_EQ(Background::pictureFor(c.position), c.picture) << "position " << c.position;

    struct Level {
        const char* scene;
        const char* picture;
    } levels[] = {{"1", "sky_meadow"}, {"35", "sky"}, {"75", "sky_sunset"}, {"155", "sky_night"}, {"235", "sky_sea"}};
    for (auto l : levels) {
        FlowGame g(l.scene);
        runFrames(*g, 1);
        auto* bg = g->find("Background")->getComponent<SpriteRenderer>();
        EXPECT_EQ(bg->picture.name, l.picture) << "level " << l.scene;
    }
}

TEST(SceneDressing, LabelsShowTheSceneOrAGrandparentName) {
    auto g = makeGame();
    g->setBuildList({});
    g->loadSceneFileNow(fixture("scenes/flow_labels.json"));
    runFrames(*g, 1);
    TextMesh& number = *g->find("Scene Number")->getComponent<TextMesh>();
    EXPECT_EQ(number.text, "12");
    EXPECT_EQ(number.sortingOrder, -19);
    // The label lies two steps below "11-20", with the ball between them, and takes the name of
    // that grandparent, not of its parent.
    TextMesh& group = *g->find("11-20")->findChild("Ball/Label")->getComponent<TextMesh>();
    EXPECT_EQ(group.text, "11-20");
    EXPECT_EQ(group.sortingOrder, 2);
    EXPECT_FLOAT_EQ(group.fontSize, 300);
    EXPECT_EQ(g->find("21-30")->findChild("Holder/Label")->getComponent<UIText>()->text, "21-30");

    g->loadSceneFileNow(fixture("scenes/flow_short_name.json"));
    runFrames(*g, 1);
    EXPECT_EQ(g->find("Scene Number")->getComponent<TextMesh>()->text, "") << "six characters leave nothing";
}

} // namespace
} // namespace pf::test
