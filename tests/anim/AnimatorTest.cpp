// Animation controllers: states, triggers, clip ends, poses and events, driven frame by frame.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// Frames of 1/8 s keep every key time exact in floats.
constexpr float kStep = 0.125f;

// A fresh game with the animated scene and the parts its clips move. The pointers belong to the
// game and are valid only as long as it keeps the objects.
struct Door {
    std::unique_ptr<Game> game = makeGame();
    GameObject* door;
    GameObject* panel;
    GameObject* light;
    Animator* anim;
    Door() {
        game->setBuildList({});
        game->loadSceneFileNow(fixture("scenes/animated.json"));
        door = game->find("Door");
        panel = door->findChild("Panel");
        light = door->findChild("Panel/Light");
        anim = door->getComponent<Animator>();
    }
    // Turns seconds into whole frames, with the half added to round to the nearest: 0.875 / 0.125
    // gives 7 frames. 0 gives no frame at all, so the state before the first tick can be checked.
    void run(float seconds) { runFrames(*game, static_cast<int>(seconds / kStep + 0.5f), kStep); }
    // Counts the log lines written by the clips' events.
    size_t pings() const { return game->log().count("panel ping"); }
};

// Each script line is an action and the state expected after it ("" = not checked):
// "trigger X", "reset X", "play X", "run SECONDS", "off", "on".
struct Script {
    const char* what;
    std::vector<std::pair<std::string, std::string>> steps;
};

TEST(Animator, StateMachineScripts) {
    // Several scripts rest on one rule: setting a trigger changes nothing by itself, and the next
    // frame takes at most one transition. So with Open and Reset both waiting in state Open, the
    // first frame leads to Closed by Reset, and only the second to Opening by the Open trigger
    // kept until then.
    const Script scripts[] = {
        {"starts in the default state", {{"run 0", "Closed"}, {"run 1", "Closed"}}},
        {"a trigger from A leads to B at the next frame",
         {{"trigger Open", "Closed"}, {"run 0.125", "Opening"}}},
        {"a clip end leads on to its next state",
         {{"trigger Open", ""}, {"run 0.875", "Opening"}, {"run 0.125", "Open"}}},
        {"a looping state never ends", {{"play Open", "Open"}, {"run 10", "Open"}}},
        {"a trigger waits until a transition takes it",
         {{"play Open", "Open"},
          {"trigger Open", ""},
          {"run 1", "Open"},
          {"trigger Reset", ""},
          {"run 0.125", "Closed"},
          {"run 0.125", "Opening"}}},
        {"resetTrigger drops a waiting trigger",
         {{"play Open", ""},
          {"trigger Open", ""},
          {"reset Open", ""},
          {"trigger Reset", ""},
          {"run 1", "Closed"}}},
        {"a transition from any state",
         {{"play Opening", ""}, {"trigger Reset", ""}, {"run 0.125", "Closed"}}},
        {"play jumps to the state at once", {{"run 0.5", "Closed"}, {"play Open", "Open"}}},
        {"a disabled controller does not advance or take triggers",
         {{"trigger Open", ""}, {"off", ""}, {"run 3", "Closed"}}},
        {"a disabled controller stays in its state",
         {{"trigger Open", ""}, {"run 0.25", "Opening"}, {"off", ""}, {"run 3", "Opening"}}},
        {"switched back on it starts over from the default state",
         {{"play Open", ""}, {"run 0.5", "Open"}, {"off", ""}, {"on", ""}, {"run 0.125", "Closed"}}},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.what);
        // Each script gets its own game, so no waiting trigger or state is carried over.
        Door d;
        for (auto& [action, expect] : s.steps) {
            // "off" and "on" have no second word, which leaves `arg` empty.
            std::istringstream in(action);
            std::string verb, arg;
            in >> verb >> arg;
            if (verb == "trigger")
                d.anim->setTrigger(arg);
            else if (verb == "reset")
                d.anim->resetTrigger(arg);
            else if (verb == "play")
                d.anim->play(arg);
            else if (verb == "run")
                d.run(std::stof(arg));
            else if (verb == "off")
                d.anim->setEnabled(false);
            else if (verb == "on")
                d.anim->setEnabled(true);
            if (!expect.empty()) {
                EXPECT_EQ(d.anim->currentStateName(), expect) << "after " << action;
                EXPECT_TRUE(d.anim->isInState(expect));
            }
        }
    }
}

TEST(Animator, DisabledControllerKeepsItsTime) {
    Door d;
    d.anim->setTrigger("Open");
    d.run(0.25);
    d.anim->setEnabled(false);
    d.run(2);
    // The frame that takes the trigger also advances the new state by its full step. Two frames of
    // 0.125 s therefore give 0.25 of the 1 s clip, and the door, which moves 2 units per second,
    // stands at 0.5.
    EXPECT_FLOAT_EQ(d.anim->normalizedTime(), 0.25f);
    EXPECT_EQ(d.door->localPosition(), Vec3(0.5f, 0, 0));
}

TEST(Animator, KeyedValuesAtChosenTimes) {
    struct At {
        float time; // into "Opening"
        Vec3 position;
        Color tint;
        Vec2 anchored;
        bool lightOn;
    } table[] = {
        {0.125f, {0.25f, 0, 0}, {1, 0.875f, 0.875f, 0.9375f}, {25, 12.5f}, false},
        {0.25f, {0.5f, 0, 0}, {1, 0.75f, 0.75f, 0.875f}, {50, 25}, false},
        {0.5f, {1, 0, 0}, {1, 0.5f, 0.5f, 0.75f}, {100, 50}, true},
        {0.75f, {1.5f, 0, 0}, {1, 0.25f, 0.25f, 0.625f}, {100, 150}, true},
    };
    for (const At& at : table) {
        SCOPED_TRACE(at.time);
        Door d;
        d.run(0.5); // the default state poses the door at the origin
        EXPECT_EQ(d.door->localPosition(), Vec3(0, 0, 0));
        d.anim->setTrigger("Open");
        d.run(at.time);
        ASSERT_EQ(d.anim->currentStateName(), "Opening");
        // The clip lasts 1 s, so the normalized time equals the seconds.
        EXPECT_FLOAT_EQ(d.anim->normalizedTime(), at.time);
        EXPECT_EQ(d.door->localPosition(), at.position);
        EXPECT_EQ(d.panel->getComponent<SpriteRenderer>()->color, at.tint);
        EXPECT_EQ(d.panel->getComponent<RectTransform>()->anchoredPosition, at.anchored);
        EXPECT_EQ(d.light->activeSelf(), at.lightOn);
    }
}

TEST(Animator, ClipEndReachesTheLastPoseBeforeTheNextStateAndLoopsWrap) {
    Door d;
    d.anim->setTrigger("Open");
    d.run(1);
    EXPECT_EQ(d.anim->currentStateName(), "Open");
    EXPECT_EQ(d.door->localPosition(), Vec3(2, 0, 0)) << "the next state does not animate position";
    // The last key lies at 1 s, where the state has already changed. Reaching it exactly shows
    // that the clip is posed at its end before it is left.
    EXPECT_EQ(d.panel->getComponent<RectTransform>()->anchoredPosition, Vec2(100, 250));
    d.run(2.5);
    // Open lasts 2 s and loops, so 2.5 s is 1.25 passes. The normalized time keeps counting whole
    // passes, while the pose uses only the remaining quarter, where the door is turned by 90
    // degrees.
    EXPECT_FLOAT_EQ(d.anim->normalizedTime(), 1.25f);
    EXPECT_NEAR(d.door->localEulerAngles().z, 90.0f, 1e-3f);
}

TEST(Animator, EventsFireOncePerPassIncludingEachLoop) {
    Door d;
    d.anim->setTrigger("Open");
    // Three frames end at 0.375 s, just short of the event. The next one lands exactly on 0.5 s
    // and must fire it, once.
    d.run(0.375);
    EXPECT_EQ(d.pings(), 0u);
    d.run(0.125);
    EXPECT_EQ(d.pings(), 1u) << "the event at 0.5 s of Opening";
    d.run(0.5);
    EXPECT_EQ(d.pings(), 2u) << "Open's event at 0 s, on entry";
    // 4 s is two passes of the 2 s loop, and the event at its start fires again at each wrap.
    d.run(4);
    EXPECT_EQ(d.pings(), 4u) << "and again at each of two loops";
    d.anim->setEnabled(false);
    // As long again as the stretch before, but a disabled controller passes no events.
    d.run(4);
    EXPECT_EQ(d.pings(), 4u);
}

TEST(Animator, RemovalLeavesTheObjectInItsPose) {
    Door d;
    d.anim->setTrigger("Open");
    d.run(0.5);
    d.game->destroy(*d.anim);
    d.run(kStep); // removal takes effect at the end of this frame, after the animator's last tick
    ASSERT_EQ(d.door->getComponent<Animator>(), nullptr);
    // The last tick brings the time from 0.5 to 0.625 s, and at 2 units per second the door stands
    // at 1.25.
    EXPECT_EQ(d.door->localPosition(), Vec3(1.25f, 0, 0));
    // More time shows that the pose stays: nothing is reset to the values from before the
    // animation.
    d.run(2);
    EXPECT_EQ(d.door->localPosition(), Vec3(1.25f, 0, 0));
    EXPECT_TRUE(d.light->activeSelf());
    EXPECT_EQ(d.panel->getComponent<RectTransform>()->anchoredPosition, Vec2(100, 100));
}

TEST(Animator, FollowsGameSpeed) {
    Door d;
    d.game->setTimeScale(0.5f);
    d.anim->setTrigger("Open");
    // One second at half speed advances the clip by 0.5 s. At full speed the clip would have ended
    // and the state would be Open.
    d.run(1);
    EXPECT_EQ(d.anim->currentStateName(), "Opening");
    EXPECT_FLOAT_EQ(d.anim->normalizedTime(), 0.5f);
}

TEST(Animator, ControllersAreReadOncePerGame) {
    Door d;
    // Adds the scene's objects a second time beside the first ones, which gives two animators that
    // use the same controller file.
    d.game->addSceneFileObjects(fixture("scenes/animated.json"));
    auto anims = d.game->findObjectsOfType<Animator>();
    ASSERT_EQ(anims.size(), 2u);
    // The pointers are compared, not the contents: both animators share one controller object, so
    // a change to it would show in both.
    EXPECT_EQ(anims[0]->controller.controller, anims[1]->controller.controller);
}

} // namespace
} // namespace pf::test
