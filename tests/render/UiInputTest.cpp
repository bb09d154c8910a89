#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "tests/render/RenderSupport.h"

namespace pf::test {
namespace {

// ui_input.json on a 540 × 960 screen (half the reference): the buttons are 200 × 100 pixels.
constexpr Vec2 kGo{270, 630}, kLocked{270, 330}, kLabel{270, 480}, kGlass{270, 180}, kEmpty{60, 480};

class UiInput : public testing::Test {
  protected:
    void SetUp() override {
        g = makeDrawingGame();
        g->loadSceneFileNow(fixture("scenes/ui_input.json"));
        runFrames(*g, 1);
        g->log().clear();
    }
    std::unique_ptr<Game> g;
};

TEST_F(UiInput, ClickCallsEveryBindingWithItsArgument) {
    tap(*g, kGo);
    EXPECT_EQ(g->log().lines(), (std::vector<std::string>{"ui say level 7", "ui ping"}));
}

TEST_F(UiInput, ClickNeedsPressAndReleaseOnTheButton) {
    struct Case {
        const char* what;
        Vec2 from, to;
    };
    const Case cases[] = {{"pressed elsewhere, released on it", kEmpty, kGo},
                          {"pressed on it, released elsewhere", kGo, kEmpty}};
    for (const Case& c : cases) {
        g->log().clear();
        dragPointer(*g, c.from, c.to, 3);
        EXPECT_FALSE(g->log().contains("ui say level 7")) << c.what;
    }
}

TEST_F(UiInput, ButtonThatIsNotInteractableDoesNothing) {
    tap(*g, kLocked);
    EXPECT_TRUE(g->log().lines().empty());
    // Made interactable by a behaviour, it clicks.
    g->find("Locked")->getComponent<UIButton>()->interactable = true;
    tap(*g, kLocked);
    EXPECT_TRUE(g->log().contains("ui say locked"));
    // A button switched off while held does not click on release.
    g->log().clear();
    press(*g, kGo);
    g->find("Go")->getComponent<UIButton>()->interactable = false;
    release(*g, kGo);
    EXPECT_FALSE(g->log().contains("ui say level 7"));
}

TEST_F(UiInput, PressesOnUiTargetsDoNotReachTheWorldBehind) {
    struct Case {
        const char* what;
        Vec2 at;
        bool worldGetsIt;
    };
    const Case cases[] = {{"a button", kGo, false},
                          {"a button that is not interactable", kLocked, false},
                          {"a text alone", kLabel, true},
                          {"an image that is no raycast target", kGlass, true},
                          {"empty canvas space", kEmpty, true}};
    for (const Case& c : cases) {
        g->log().clear();
        tap(*g, c.at);
        EXPECT_EQ(g->log().contains("world down"), c.worldGetsIt) << c.what;
        EXPECT_EQ(g->log().contains("world up"), c.worldGetsIt) << c.what;
    }
    // Without its canvas the button takes nothing.
    g->find("Canvas")->setActive(false);
    g->log().clear();
    tap(*g, kGo);
    EXPECT_TRUE(g->log().contains("world down"));
    EXPECT_FALSE(g->log().contains("ui say level 7"));
}

TEST_F(UiInput, HigherCanvasTakesThePressFirst) {
    // A second canvas with a full-screen image above the first one swallows the button's press.
    GameObject& top = g->createObject("Top Canvas");
    top.addComponent<Canvas>().sortingOrder = 5;
    GameObject& cover = g->createObject("Cover", &top);
    auto& rt = cover.addComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    cover.addComponent<UIImage>();
    tap(*g, kGo);
    EXPECT_FALSE(g->log().contains("ui say level 7"));
    top.getComponent<Canvas>()->sortingOrder = -5;
    tap(*g, kGo);
    EXPECT_TRUE(g->log().contains("ui say level 7"));
}

class UiScroll : public testing::Test {
  protected:
    void SetUp() override {
        g = makeDrawingGame();
        g->loadSceneFileNow(fixture("scenes/ui_scroll.json"));
        runFrames(*g, 1);
        view = g->find("View")->getComponent<ScrollRect>();
        list = g->find("List")->getComponent<RectTransform>();
        g->log().clear();
    }
    std::unique_ptr<Game> g;
    ScrollRect* view = nullptr;
    RectTransform* list = nullptr;
};

TEST_F(UiScroll, DragMovesTheContentWithThePointer) {
    view->inertia = false;
    // 150 screen pixels up is 300 reference pixels.
    dragPointer(*g, {270, 200}, {270, 350}, 6);
    EXPECT_NEAR(list->anchoredPosition.y, 300.0f, 0.01f);
    EXPECT_EQ(list->anchoredPosition.x, 0.0f) << "the list only scrolls vertically";
    runFrames(*g, 10);
    EXPECT_NEAR(list->anchoredPosition.y, 300.0f, 0.01f) << "without inertia it stays where it was let go";
    // The top of the list cannot be pulled below the top of the view.
    dragPointer(*g, {270, 600}, {270, 200}, 6);
    EXPECT_NEAR(list->anchoredPosition.y, 0.0f, 0.01f);
}

TEST_F(UiScroll, FlingGoesOnAndSlowsDown) {
    dragPointer(*g, {270, 100}, {270, 400}, 5);
    float atRelease = list->anchoredPosition.y;
    EXPECT_GT(view->velocity().y, 0.0f);
    runFrames(*g, 5);
    float later = list->anchoredPosition.y;
    EXPECT_GT(later, atRelease);
    float speed = view->velocity().y;
    runFrames(*g, 30);
    EXPECT_LT(view->velocity().y, speed);
    runFrames(*g, 600);
    EXPECT_EQ(view->velocity().y, 0.0f);
    // Never past the bottom: the list's lower edge stays at or below the view's.
    EXPECT_LE(list->screenRect().y, 0.01f);
}

TEST_F(UiScroll, DraggingFromAButtonScrollsInsteadOfClicking) {
    // The item is at the list's top: 600 reference pixels down, 300 high, centred.
    Vec2 item{270, 960 - 300};
    tap(*g, item);
    EXPECT_TRUE(g->log().contains("ui say item"));
    g->log().clear();
    dragPointer(*g, item, item + Vec2{0, 80}, 4);
    EXPECT_FALSE(g->log().contains("ui say item"));
    EXPECT_GT(list->anchoredPosition.y, 100.0f);
}

TEST_F(UiScroll, ContentSetByABehaviourStaysAndClipsTheItem) {
    // Level lists jump to a row by setting the content's position directly.
    list->anchoredPosition.y = 5000;
    runFrames(*g, 3);
    EXPECT_EQ(list->anchoredPosition.y, 5000.0f);
    // The item is now far above the view: it can be neither seen nor pressed.
    ScreenRect r = g->find("Item")->getComponent<RectTransform>()->screenRect();
    EXPECT_GT(r.y, 960.0f);
    EXPECT_EQ(g->find("Canvas")->getComponent<Canvas>()->raycast({270, 900}),
              g->find("View")->getComponent<RectTransform>());
}

} // namespace
} // namespace pf::test
