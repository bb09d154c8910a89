// The input script that drives headless runs and the recorded solutions.
#include <gtest/gtest.h>

#include "engine/InputScript.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// Checks how a text of timed events becomes an input script and how a player feeds it to a game.
// Parsing refuses a bad line with its number and its text, with unprintable bytes written as
// escapes. A parsed script is then applied once before each frame, which hands on the events whose
// time has come.
TEST(InputScript, BadLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"0.5 press 1\n", "input:1: \"press\" takes 2 values"},
        {"# fine\n0.5 jump 1 2\n", "input:2: unknown event \"jump\""},
        {"x press 1 2\n", "input:1: the time must be a finite number, got \"x\""},
        {"0 press 1e39 2\n", "input:1: x must be within ±1e+06, got 1e39"},
        {"0 move 0 -1e7\n", "y must be within ±1e+06"},
        {"nan release\n", "the time must be a finite number, got \"nan\""},
        {"0 shot 0 0 1 1 inf\n", "seconds must be a finite number"},
        {"1e300 release\n", "the time must be within ±1e+07"},
        {"0 press 1 \x01\xff\"\n", "got \"\\x01\\xff\\\"\" (line: \"0 press 1 \\x01\\xff\\\"\")"},
        {"0 \x1b[2Jpress 1 2\n", "unknown event \"\\x1b[2Jpress\""},
        {"1 press 0 0\n0.5 release\n", "input:2: events must be in time order"},
        {"0 key Space\n", "unknown key \"Space\""},
        {"0 press 1 2 3\n", "(line: \"0 press 1 2 3\")"},
        {"-1 release\n", "cannot be negative"},
    };
    // A case that is wrongly accepted is reported without ending the loop, so one run shows them
    // all.
    for (auto& c : cases) {
        try {
            InputScript::parse(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// A press and a release seen together would hide the press. The release therefore waits for the
// next call, and the key behind it waits too.
TEST(InputScript, PressAndReleaseInOneFrameAreSeenInSuccessiveFrames) {
    auto g = makeGame();
    InputScriptPlayer p(InputScript::parse("0 press 1 1 # the ball\n0 release\n0 key Escape\n"));
    p.apply(*g, 0);
    EXPECT_TRUE(g->input().pointerPressedThisFrame());
    EXPECT_FALSE(g->input().keyPressed(Key::Escape)) << "events keep their order";
    Vec2 w = g->pointerWorld();
    EXPECT_NEAR(w.x, 1.0f, 1e-4);
    EXPECT_NEAR(w.y, 1.0f, 1e-4);
    g->frame(1 / 60.0f);
    p.apply(*g, 1 / 60.0);
    EXPECT_TRUE(g->input().pointerReleasedThisFrame());
    EXPECT_TRUE(g->input().keyPressed(Key::Escape)) << "a key is seen pressed for one frame";
    g->frame(1 / 60.0f);
    p.apply(*g, 2 / 60.0);
    EXPECT_FALSE(g->input().keyHeld(Key::Escape));
    EXPECT_TRUE(p.finished());
}

// The drag of (-1, -0.5) from (0, -3) ends at (-1, -3.5), the last event before the release. The
// release comes after 1.0 + 0.2 s.
TEST(InputScript, ShotPressesDragsAndReleases) {
    auto s = InputScript::parse("1.0 shot 0 -3 -1 -0.5 0.2\n");
    const auto& ev = s.events();
    ASSERT_GE(ev.size(), 3u);
    EXPECT_EQ(ev.front().kind, InputEvent::Kind::Press);
    EXPECT_EQ(ev.back().kind, InputEvent::Kind::Release);
    EXPECT_EQ(ev[ev.size() - 2].world, Vec2(-1, -3.5f));
    EXPECT_GT(ev.back().time, 1.2);
}

} // namespace
} // namespace pf::test
