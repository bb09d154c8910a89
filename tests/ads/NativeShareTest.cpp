// Sharing a screenshot: the capture, the wait for it (bounded), the Android calls in order, and what
// the desktop does with the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/NativeShare.h"
#include "ads/WinShare.h"
#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "engine/platform/DesktopShare.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "tests/platform/PlatformTestSupport.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

// Exercises picture sharing from request to finished file. The fixture opens a game over its own
// temporary data folder, attaches an offscreen renderer that supplies captures, and finds the
// scene's `NativeShare`. A case then asks for a share, steps frames so the capture can be written
// and picked up, and reads what remains: recorded platform calls, notices, log lines, files and
// collected errors. Later cases leave the fixture to check the win panel's button, how a capture
// reaches its final name, how kept pictures are numbered, and the wording of the message.
class Sharing : public ::testing::Test {
  protected:
    void SetUp() override {
        game = test::makeGameIn(dir.path.string(), &errors);
        game->loadSceneFileNow(test::fixture("scenes/share.json"));
        drawer = Renderer::createOffscreen(*game);
        game->setCaptureDrawer(drawer.get());
        test::runFrames(*game, 1);
        share = game->find("Sharer")->getComponent<NativeShare>();
    }
    // The game holds only a raw pointer to the drawer, and `drawer`, declared after `game`, is
    // destroyed before it. Detaching here keeps that pointer from dangling while the game shuts
    // down.
    void TearDown() override { game->setCaptureDrawer(nullptr); }
    [[nodiscard]] std::string shot() const { return dir.file("screenshot.png"); }
    // Text of the notice now showing, or an empty string when there is none, so cases can compare
    // it directly.
    [[nodiscard]] std::string notice() const {
        auto* n = game->platform().notices().current();
        return n ? n->text : "";
    }

    // Members die in reverse order, so the folder and the error list, both handed to the game in
    // SetUp, must stay declared before `game`.
    test::TempDir dir;
    std::vector<std::string> errors;
    std::unique_ptr<Game> game;
    std::unique_ptr<Renderer> drawer;
    NativeShare* share = nullptr;
};

TEST_F(Sharing, TheAndroidCallsComeInTheirOrderOnceTheCaptureIsThere) {
    share->ShareScreenshotWithText("I cleared Level 12 in Pinfall with 3 stars!");
    // No frame has run since the request, so this shows that the call itself makes no platform
    // calls; they wait for the capture.
    EXPECT_TRUE(game->platform().share().calls().empty()) << "nothing before the capture is written";
    test::runSeconds(*game, 0.2);
    // The whole list is compared, so an extra, missing or reordered call fails. The # numbers skip
    // 1 and 3, which fall where the two class lookups stand: the Intent is #2, the Uri #4.
    EXPECT_EQ(
        game->platform().share().calls(),
        (std::vector<std::string>{
            "class android.content.Intent",
            "new android.content.Intent() -> #2",
            "android.content.Intent.ACTION_SEND -> \"android.intent.action.SEND\"",
            "#2.setAction(\"android.intent.action.SEND\")",
            "class android.net.Uri",
            "android.net.Uri.parse(\"file://" + shot() + "\") -> #4",
            "android.content.Intent.EXTRA_STREAM -> \"android.intent.extra.STREAM\"",
            "#2.putExtra(\"android.intent.extra.STREAM\", #4)",
            "#2.setType(\"image/png\")",
            "android.content.Intent.EXTRA_TEXT -> \"android.intent.extra.TEXT\"",
            "#2.putExtra(\"android.intent.extra.TEXT\", \"I cleared Level 12 in Pinfall with 3 stars!\")",
            "currentActivity -> #5",
            "android.content.Intent.createChooser(#2, \"\") -> #6",
            "#5.startActivity(#6)",
        }));
    ASSERT_EQ(game->platform().share().shares().size(), 1u);
    const SharedItem& s = game->platform().share().shares()[0];
    EXPECT_EQ(s.imagePath, shot());
    EXPECT_EQ(s.mimeType, "image/png");
    EXPECT_EQ(s.title, "") << "the dialog has no title";
    // GoogleTest evaluates the streamed message only on failure, so `front()` is not reached when
    // the list is empty.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Sharing, TheDesktopKeepsEachPictureUnderANameOfItsOwnAndSaysWhere) {
    share->ShareScreenshotWithText("first");
    // Both shares capture to the same screenshot.png, so the first gets 0.2 s (12 frames) to
    // finish before the second begins.
    test::runSeconds(*game, 0.2);
    share->ShareScreenshotWithText("second");
    test::runSeconds(*game, 0.2);
    for (const char* name : {"share-1.png", "share-2.png", "share-1.txt", "share-2.txt"})
        EXPECT_TRUE(fs::is_regular_file(dir.file(name))) << name;
    EXPECT_GT(fs::file_size(dir.file("share-1.png")), 100u);
    std::ifstream first(dir.file("share-1.txt"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "first\n")
        << "not overwritten by the next";
    auto lines = game->log().lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Share picture: " + dir.file("share-2.png")),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Share text: second"), lines.end());
    EXPECT_NE(notice().find(dir.file("share-2.png")), std::string::npos) << notice();
    for (auto& e : fs::directory_iterator(dir.path))
        EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << "left behind: " << e.path();
}

TEST_F(Sharing, ACaptureLeftFromAnEarlierShareIsDeletedFirst) {
    // The temporary stream closes at the end of this statement, so the stale file is complete on
    // disk before the share starts.
    std::ofstream(shot()) << "stale";
    game->setCaptureDrawer(nullptr); // this time no capture comes
    share->ShareScreenshotWithText("hi");
    // Checked before any frame runs: the deletion happens inside the call, ahead of the wait that
    // looks for the file.
    EXPECT_FALSE(fs::exists(shot()));
    test::runSeconds(*game, 1);
    EXPECT_TRUE(game->platform().share().shares().empty()) << "the stale picture is not shared";
}

class SharingWithoutACapture : public Sharing, public ::testing::WithParamInterface<float> {};

TEST_P(SharingWithoutACapture, TheWaitGivesUpAfterAFewSecondsOfUnscaledTimeWithANotice) {
    game->setCaptureDrawer(nullptr);
    game->setTimeScale(GetParam());
    share->ShareScreenshotWithText("hi");
    // The two runs bracket the limit: 0.1 s before it there is no notice yet, 0.1 s after it there
    // is. At time scale 0 a wait on scaled time would never get there.
    test::runSeconds(*game, NativeShare::kCaptureWait - 0.1);
    EXPECT_EQ(notice(), "");
    test::runSeconds(*game, 0.2);
    EXPECT_EQ(notice(), "The screenshot could not be taken; nothing was shared.");
    EXPECT_TRUE(game->platform().share().calls().empty());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("screen capture"), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(GameSpeeds, SharingWithoutACapture, ::testing::Values(1.0f, 0.0f),
                         [](const auto& info) { return info.param > 0 ? "Running" : "Stopped"; });

TEST_F(Sharing, TheNoticesButtonOpensTheFolderAsOneArgumentWithoutAShell) {
    std::vector<std::vector<std::string>> started;
    // The hook stands in for starting a program: an empty result means it started, any other text
    // is the error, as the second hook below uses it.
    game->platform().launcher().setHook([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return std::string();
    });
    share->ShareScreenshotWithText("hi");
    test::runSeconds(*game, 0.2);
    auto layout = game->platform().notices().layout();
    ASSERT_TRUE(layout);
    ASSERT_GT(layout->button.w, 0);
    // Press and release go in separate frames, each event between `beginFrame` and `frame`. The
    // layout is already in screen coordinates, so nothing is converted from world space.
    game->input().beginFrame();
    game->input().pointerDown(layout->button.center());
    game->frame(1 / 60.0f);
    game->input().beginFrame();
    game->input().pointerUp(layout->button.center());
    game->frame(1 / 60.0f);
    // The folder must arrive as one whole element of the argument list, so a path with spaces
    // would need no quoting.
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"xdg-open", dir.path.string()}}));
    EXPECT_EQ(game->platform().notices().current(), nullptr) << "closed";

    game->platform().launcher().setHook(
        [](const std::vector<std::string>&) { return std::string("cannot start xdg-open: gone"); });
    game->platform().desktopShare().openFolder();
    EXPECT_NE(notice().find("cannot start xdg-open"), std::string::npos);
}

TEST_F(Sharing, ANameThatWouldLeaveTheDataFolderIsRefused) {
    // `validate` returns an empty string for a good name and a message otherwise. A subfolder is
    // refused too, even though it would stay inside the data folder.
    for (const char* bad : {"", ".", "..", "../screenshot.png", "shots/screenshot.png"}) {
        NativeShare n;
        n.ScreenshotName = bad;
        EXPECT_NE(n.validate(), "") << bad;
    }
    EXPECT_EQ(NativeShare().validate(), "");
}

TEST(WinPanelShare, TheShareButtonSharesAPictureWithTheLevelAndItsStars) {
    test::TempDir dir;
    GameOptions o;
    o.assetsDir = test::gameAssets();
    o.dataDir = dir.path.string();
    Game game(test::registry(), o);
    game.setErrorSink([](const std::string&) {});
    auto drawer = Renderer::createOffscreen(game);
    game.setCaptureDrawer(drawer.get());
    startGame(game, "1");
    ASSERT_TRUE(playLevel(game, InputScript::load(test::gameAssets() + "/solutions/1.txt"), 30).won);
    test::runSeconds(game, 0.5);
    GameObject* button = game.find("HUD")->findChild("Win Panel/Share");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy()) << "on the win panel";
    // The button's operation is called by name rather than by a pointer press, so the case does
    // not depend on where the panel sits on screen.
    for (auto& comp : button->components())
        if (comp->typeInfo() && comp->typeInfo()->name == "UIButton") game.callOperation(*comp, "Click");
    test::runSeconds(game, 0.3);
    ASSERT_EQ(game.platform().share().shares().size(), 1u);
    EXPECT_EQ(game.platform().share().shares()[0].text, "I cleared Level 1 in Pinfall with 3 stars!");
    EXPECT_TRUE(fs::is_regular_file(dir.file("share-1.png")));
    // `drawer` is destroyed before `game` here as well, so it is detached first.
    game.setCaptureDrawer(nullptr);
}

/// Writes half a picture, looks whether the capture's own name is there yet, then finishes or fails.
class HalfwayDrawer : public FrameDrawer {
  public:
    std::string finalPath;
    bool fail = false;
    bool sawFinal = false;
    void drawFrame(Game&) override {}
    // Returns an empty string on success or the error text. The flush puts the first half on disk
    // before the look for `finalPath`, so the check happens while the picture is truly incomplete.
    std::string capture(const std::string& path) override {
        std::ofstream f(path, std::ios::binary);
        f << "\x89PNG half";
        f.flush();
        sawFinal = fs::exists(finalPath);
        if (fail) return "disk full";
        f << " and the rest";
        return {};
    }
};

TEST(ScreenCapture, APictureAppearsUnderItsNameOnlyWhenWholeAndNeverHalfWritten) {
    test::TempDir dir;
    std::vector<std::string> errors;
    auto game = test::makeGameIn(dir.path.string(), &errors);
    HalfwayDrawer d;
    d.finalPath = dir.file("shot.png");
    game->setCaptureDrawer(&d);
    game->requestScreenCapture(d.finalPath);
    test::runFrames(*game, 1);
    EXPECT_FALSE(d.sawFinal) << "written under a passing name first";
    std::ifstream whole(d.finalPath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(whole), {}), "\x89PNG half and the rest");

    d.fail = true;
    // A new name is needed: the first capture's finished file would otherwise make the existence
    // check below fail.
    d.finalPath = dir.file("failed.png");
    game->requestScreenCapture(d.finalPath);
    test::runFrames(*game, 1);
    EXPECT_FALSE(fs::exists(d.finalPath));
    EXPECT_FALSE(fs::exists(d.finalPath + ".part")) << "nothing half-written is left";
    // Exactly one error also proves that the successful capture reported none.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("disk full"), std::string::npos);
    game->setCaptureDrawer(nullptr);
}

TEST(DesktopShareKeep, NamesCountOnFromTheHighestAndNeverOverwrite) {
    test::TempDir dir;
    dir.write("source.png", "png-bytes");
    // The highest number decides, not the first gap: with 7 present the next names are 8 and 9,
    // though 1 to 6 are free. The name share-x has no number and does not count.
    dir.write("share-7.png", "older");
    dir.write("share-x.png", "not counted");
    std::string err;
    EXPECT_EQ(DesktopShare::keep(dir.file("source.png"), dir.path.string(), err), dir.file("share-8.png"));
    EXPECT_EQ(DesktopShare::keep(dir.file("source.png"), dir.path.string(), err), dir.file("share-9.png"));
    std::ifstream older(dir.file("share-7.png"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "older");
    // A source that cannot be read gives an empty path, and `err` names the file.
    EXPECT_EQ(DesktopShare::keep(dir.file("missing.png"), dir.path.string(), err), "");
    EXPECT_NE(err.find("missing.png"), std::string::npos) << err;
}

struct StarsCase {
    int stars;
    const char* text;
};

class WinShareText : public ::testing::TestWithParam<StarsCase> {};

TEST_P(WinShareText, NamesTheLevelAndTheStarsThePanelLit) {
    WinShare w;
    EXPECT_EQ(w.textFor("Level 12", GetParam().stars), GetParam().text);
}

// Covers the edges of the wording: 1 takes the singular, 0 becomes "no stars", and 4 is held to 3.
// The star count also makes each case name unique, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Stars, WinShareText,
                         ::testing::Values(StarsCase{3, "I cleared Level 12 in Pinfall with 3 stars!"},
                                           StarsCase{1, "I cleared Level 12 in Pinfall with 1 star!"},
                                           StarsCase{0, "I cleared Level 12 in Pinfall with no stars!"},
                                           StarsCase{4, "I cleared Level 12 in Pinfall with 3 stars!"}),
                         [](const auto& info) { return "Stars" + std::to_string(info.param.stars); });

} // namespace
} // namespace pf
