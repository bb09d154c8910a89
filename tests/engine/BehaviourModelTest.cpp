// The rules every behaviour relies on: moments and their order, routines, delayed calls, destruction,
// lookups, scene loads with survivors, background loads.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "tests/TestGame.h"

namespace pf::test {
namespace {

// Keeps log order and matches the prefix at position 0 alone, so a label elsewhere in a line
// doesn't count. Callers pass the label with its trailing space, which keeps "a " from also taking
// in a longer label that starts with the same letter.
std::vector<std::string> linesOf(Game& g, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& l : g.log().lines())
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

TEST(BehaviourModel, MomentsRunInFrameOrderWithFirstActiveBeforeTheFirstFrame) {
    auto g = makeGame();
    g->setBuildList({"probes"});
    g->loadSceneNow("probes");
    // Checked before a frame has run: the load itself calls awake and enable, while start is left
    // for the first frame.
    EXPECT_EQ(linesOf(*g, "a "), (std::vector<std::string>{"a awake", "a enable"}));
    runFrames(*g, 1);
    EXPECT_EQ(linesOf(*g, "a "), (std::vector<std::string>{"a awake", "a enable", "a start", "a update", "a late"}))
        << "first-active comes before the first update; physics steps start once it is active";
    runFrames(*g, 1);
    // The first frame left five lines, indices 0 to 4, so index 5 is the first thing the second
    // frame wrote. at() throws if that frame wrote nothing.
    EXPECT_EQ(linesOf(*g, "a ").at(5), "a fixed") << "each frame starts with its physics steps";
    EXPECT_TRUE(linesOf(*g, "off ").empty()) << "an inactive object's behaviours get no moment";

    g->log().clear();
    GameObject* off = nullptr;
    // Walks the objects because find() passes over inactive ones and would return null here.
    g->forEachObject([&](GameObject& o) { if (o.name() == "Off") off = &o; });
    ASSERT_NE(off, nullptr);
    off->setActive(true);
    // Both moments run inside setActive(), before the next frame. Awake comes this late because
    // the object was inactive when its scene loaded.
    EXPECT_EQ(linesOf(*g, "off "), (std::vector<std::string>{"off awake", "off enable"}));
    runFrames(*g, 1);
    EXPECT_EQ(linesOf(*g, "off "), (std::vector<std::string>{"off awake", "off enable", "off start", "off update", "off late"}));
}

TEST(BehaviourModel, DisabledBehaviourGetsNoUpdateAndStartsWhenEnabled) {
    auto g = makeGame();
    auto& o = g->createObject("o");
    auto& p = o.addComponent<Probe>();
    // Adding the component has already run awake and enable, so switching it off before the first
    // frame adds a disable and leaves start still owed.
    p.setEnabled(false);
    runFrames(*g, 2);
    EXPECT_EQ(linesOf(*g, "probe "), (std::vector<std::string>{"probe awake", "probe enable", "probe disable"}));
    g->log().clear();
    p.setEnabled(true);
    runFrames(*g, 1);
    // Awake isn't repeated on enabling again; the owed start comes now, ahead of the first update.
    EXPECT_EQ(linesOf(*g, "probe "), (std::vector<std::string>{"probe enable", "probe start", "probe update", "probe late"}));
}

TEST(BehaviourModel, RoutineFirstStepRunsInsideTheCallAndLaterStepsWaitGameTime) {
    auto g = makeGame();
    auto& s = g->createObject("s").addComponent<Stepper>();
    s.delay = 1.0f;
    s.run();
    // No frame has run yet, so step 0 can only have been written inside run().
    EXPECT_EQ(g->log().lines(), (std::vector<std::string>{"step 0"}));
    // Stops just short of the 1 s delay: the log must still hold one line, and the single frame
    // after it completes the wait.
    runSeconds(*g, 0.99);
    EXPECT_EQ(g->log().lines().size(), 1u);
    runFrames(*g, 1);
    EXPECT_EQ(g->log().lines().back(), "step 1");
    runSeconds(*g, 2.0);
    EXPECT_EQ(g->log().lines().back(), "done");
}

/// Routines that wait in every way, each writing its name and frame when it resumes.
class Waits : public Behaviour {
public:
    // Shared by the routines of one component: opener() sets it and the condition in gate() reads
    // it.
    bool open = false;
    // Must be set before stopper() resumes, which calls through it.
    Ref<Waits> other;
    void note(const std::string& name) { game().log().write(name + " @" + std::to_string(game().frameCount())); }
    // The name is taken by value, here and in the routines below, because a coroutine keeps its
    // own copy of such a parameter across the suspension. A reference to the caller's temporary
    // string would dangle by the time note() runs.
    Routine timed(std::string name, float s) {
        co_await wait(s);
        note(name);
    }
    Routine frame(std::string name) {
        co_await nextFrame();
        note(name);
    }
    Routine gate(std::string name) {
        co_await until([this] { return open; });
        note(name);
    }
    Routine opener(float s) {
        co_await wait(s);
        open = true;
        note("open");
    }
    // Ends the routines of the other component, not its own, so it carries on to write "stop".
    Routine stopper(float s) {
        co_await wait(s);
        other->stopAllRoutines();
        note("stop");
    }
};

// At 60 frames a second, 0.1 s falls on frame 6 and 0.5 s on frame 30. In frame 6 "gate early" is
// looked at first and finds the gate closed, then "short" and the opener resume, then "gate late"
// finds it open. "gate early" gets its next look in frame 7. A wait of 0 still suspends until
// frame 1.
TEST(BehaviourModel, RoutinesResumeInTheOrderTheySuspendedWhateverTheyWaitFor) {
    auto g = makeGame();
    auto& w = g->createObject("w").addComponent<Waits>();
    w.gate("gate early");
    w.timed("long", 0.5f);
    w.timed("short", 0.1f);
    w.opener(0.1f);
    w.gate("gate late");
    w.frame("next frame");
    w.timed("no wait", 0);
    runSeconds(*g, 1);
    EXPECT_EQ(g->log().lines(), (std::vector<std::string>{"next frame @1", "no wait @1", "short @6", "open @6",
                                                          "gate late @6", "gate early @7", "long @30"}))
        << "a condition made true by a routine resumed before it holds in the same frame, one looked at "
           "earlier waits for the next";
}

// The order of the calls is the point: the stopper starts before "b after" and both fall due in
// frame 6, so the stopper resumes first and takes the other away in the frame it was due. "b
// before" is already finished in frame 3, and "b later" is ended long before its 0.5 s.
TEST(BehaviourModel, ARoutineEndedByOneResumedBeforeItInTheSameFrameNeverResumes) {
    auto g = makeGame();
    auto& a = g->createObject("a").addComponent<Waits>();
    auto& b = g->createObject("b").addComponent<Waits>();
    a.other = &b;
    b.timed("b before", 0.05f);
    a.stopper(0.1f);
    b.timed("b after", 0.1f);
    b.timed("b later", 0.5f);
    runSeconds(*g, 1);
    EXPECT_EQ(g->log().lines(), (std::vector<std::string>{"b before @3", "stop @6"}));
    // Ended routines must also leave the game's list, not just stay silent.
    EXPECT_EQ(g->routines().size(), 0u);
}

// At half speed the calls due at 1, 2 and 3 game seconds come at 2, 4 and 6 real seconds. The
// checks stand at 1.9, 2.1 and 6.1 real seconds, to either side of those moments, and so expect 0,
// 1 and 3 pings.
TEST(BehaviourModel, WaitsAndRepeatedCallsFollowTheGameSpeed) {
    auto g = makeGame();
    auto& s = g->createObject("s").addComponent<Stepper>();
    auto& p = g->createObject("p").addComponent<Probe>();
    p.label = "rep";
    g->setTimeScale(0.5f);
    s.delay = 1.0f;
    s.steps = 1;
    s.run();
    p.invokeRepeating("Ping", 1.0f, 1.0f);
    runSeconds(*g, 1.9);
    EXPECT_FALSE(g->log().contains("done")) << "1 s of game time at half speed takes 2 s";
    EXPECT_EQ(g->log().count("rep ping"), 0u);
    runSeconds(*g, 0.2);
    EXPECT_TRUE(g->log().contains("done"));
    EXPECT_EQ(g->log().count("rep ping"), 1u);
    runSeconds(*g, 4.0); // 2 more game seconds
    EXPECT_EQ(g->log().count("rep ping"), 3u);
}

TEST(BehaviourModel, DelayedCallRunsOnceAndUnknownOperationIsRefused) {
    auto g = makeGame();
    std::vector<std::string> errors;
    g->setErrorSink([&](const std::string& m) { errors.push_back(m); });
    auto& p = g->createObject("p").addComponent<Probe>();
    p.invoke("Ping", 0.5f);
    p.invoke("Pong", 0.5f);
    EXPECT_TRUE(p.isInvoking("Ping"));
    // Four times the delay, so a call that wrongly repeated would show in the count.
    runSeconds(*g, 2.0);
    EXPECT_EQ(g->log().count("probe ping"), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Pong\""), std::string::npos);
}

TEST(BehaviourModel, RoutineOfABehaviourDestroyedInTheSameFrameRunsItsFirstStepOnly) {
    auto g = makeGame();
    auto& o = g->createObject("s");
    auto& s = o.addComponent<Stepper>();
    s.delay = 0.0f;
    s.selfDestruct = true; // starts its routine and destroys its object in its first update
    runFrames(*g, 1);
    EXPECT_EQ(g->log().lines(), (std::vector<std::string>{"step 0", "still here"}));
    // The routine's delay is 0, so had it outlived its object, its next step would have shown up
    // well within this second.
    runSeconds(*g, 1.0);
    EXPECT_EQ(g->log().lines(), (std::vector<std::string>{"step 0", "still here"}));
    EXPECT_EQ(g->find("s"), nullptr);
}

TEST(BehaviourModel, DestructionTakesEffectAtTheEndOfTheFrameOrAfterItsDelay) {
    auto g = makeGame();
    auto& a = g->createObject("a");
    a.addComponent<Probe>().label = "a";
    auto& child = g->createObject("child", &a);
    child.addComponent<Probe>().label = "child";
    // A Ref doesn't keep its object alive; it tests false once the object is gone, which is how
    // the checks below see the moment of destruction.
    Ref<GameObject> ra = &a, rc = &child;
    auto& b = g->createObject("b");
    Ref<GameObject> rb = &b;
    runFrames(*g, 1);
    g->destroy(a);
    g->destroy(b, 0.5f);
    EXPECT_TRUE(ra) << "still alive until the frame ends";
    runFrames(*g, 1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc) << "children go with their parent";
    EXPECT_TRUE(g->log().contains("child destroy"));
    EXPECT_TRUE(rb);
    // With the frame above, about 0.47 s of the 0.5 s delay has passed; the 0.1 s that follows
    // takes it to about 0.57 s.
    runSeconds(*g, 0.45);
    EXPECT_TRUE(rb);
    runSeconds(*g, 0.1);
    EXPECT_FALSE(rb);
}

TEST(BehaviourModel, RemovingABehaviourEndsItsRoutinesAndKeepsTheObject) {
    auto g = makeGame();
    auto& o = g->createObject("o");
    auto& s = o.addComponent<Stepper>();
    s.delay = 0.1f;
    s.run();
    // Given a behaviour instead of an object, destroy() removes just that component. Step 1 was
    // due after 0.1 s, later than the end of the frame in which the removal takes effect.
    g->destroy(s);
    runSeconds(*g, 1.0);
    EXPECT_EQ(g->log().lines(), (std::vector<std::string>{"step 0"}));
    EXPECT_EQ(o.getComponent<Stepper>(), nullptr);
    EXPECT_EQ(g->find("o"), &o);
}

TEST(BehaviourModel, LookupsFindTheFirstActiveInHierarchyOrder) {
    auto g = makeGame();
    g->setBuildList({"probes"});
    g->loadSceneNow("probes");
    EXPECT_EQ(g->findWithTag("Thing")->name(), "B");
    auto all = g->findAllWithTag("Thing");
    ASSERT_EQ(all.size(), 2u) << "the inactive one is not found";
    EXPECT_EQ(all[1]->name(), "B1");
    EXPECT_EQ(g->find("Off"), nullptr);
    EXPECT_EQ(g->findObjectOfType<Probe>()->label, "a");
    // With A off, its probe is passed over and the next one in hierarchy order answers.
    g->find("A")->setActive(false);
    EXPECT_EQ(g->findObjectOfType<Probe>()->label, "b1");
}

// Lookups are remembered until the tree changes: each change below must show in the next answer.
TEST(BehaviourModel, TagLookupsFollowEveryChangeToTheTree) {
    auto g = makeGame();
    GameObject& a = g->createObject("A");
    GameObject& b = g->createObject("B");
    GameObject& c = g->createObject("C", &b);
    a.setTag("T");
    c.setTag("T");
    // Asks both ways each time: the single lookup must agree with the head of the full list, or be
    // null when the list is empty.
    auto names = [&] {
        std::vector<std::string> out;
        for (GameObject* o : g->findAllWithTag("T")) out.push_back(o->name());
        GameObject* first = g->findWithTag("T");
        EXPECT_EQ(first ? first->name() : "", out.empty() ? "" : out.front());
        return out;
    };
    using Names = std::vector<std::string>;
    // Asked before the first change too, so that there is a remembered answer for that change to
    // outdate.
    EXPECT_EQ(names(), (Names{"A", "C"}));
    struct Case {
        const char* change;
        std::function<void()> apply;
        Names expected;
    };
    // The cases share one tree and each starts from what the last one left, so they can't be
    // reordered. Moving A under B puts it after C, giving C, A; moving it back to the top puts it
    // after D, giving D, A. C is gone after "destroyed", so later cases must not touch it.
    const Case cases[] = {
        {"switched off", [&] { a.setActive(false); }, {"C"}},
        {"switched on", [&] { a.setActive(true); }, {"A", "C"}},
        {"tag taken away", [&] { c.setTag("Untagged"); }, {"A"}},
        {"tag given back", [&] { c.setTag("T"); }, {"A", "C"}},
        {"moved under another object", [&] { a.setParent(&b); }, {"C", "A"}},
        {"parent switched off", [&] { b.setActive(false); }, {}},
        {"parent switched on", [&] { b.setActive(true); }, {"C", "A"}},
        {"destroyed", [&] { g->destroy(c); runFrames(*g, 1); }, {"A"}},
        {"made", [&] { g->createObject("D").setTag("T"); }, {"A", "D"}},
        {"moved back to the top", [&] { a.setParent(nullptr); }, {"D", "A"}},
    };
    for (const Case& k : cases) {
        k.apply();
        EXPECT_EQ(names(), k.expected) << k.change;
    }
}

TEST(BehaviourModel, SurvivorsAndSingleInstancesAcrossTwoLoadsOfTheSameScene) {
    auto g = makeGame();
    g->setBuildList({"probes", "keepers"});
    g->loadSceneNow("keepers");
    runFrames(*g, 1);
    Keeper* first = g->instance<Keeper>();
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 2; ++i) {
        g->loadScene("keepers");
        // The load takes effect at the end of the first frame; the second lets the newly loaded
        // objects run once.
        runFrames(*g, 2);
    }
    EXPECT_EQ(g->instance<Keeper>(), first);
    EXPECT_EQ(g->findObjectsOfType<Keeper>().size(), 1u);
    EXPECT_EQ(g->findObjectsOfType<Probe>().size(), 2u) << "the keeper's probe and the fresh plain one";
    // By position in the build list, where 0 is "probes": the keeper must outlive a move to a
    // different scene as well as reloads of its own.
    g->loadScene(0);
    runFrames(*g, 1);
    EXPECT_EQ(g->activeSceneName(), "probes");
    EXPECT_EQ(g->instance<Keeper>(), first);
}

TEST(BehaviourModel, SceneLoadTakesEffectAfterTheCurrentFrame) {
    auto g = makeGame();
    g->setBuildList({"probes", "keepers", "other"});
    g->loadSceneNow("probes");
    g->loadScene("other");
    // loadScene() only asks for the change, so the old scene and its objects are still there until
    // a frame has run.
    EXPECT_EQ(g->activeSceneName(), "probes");
    EXPECT_NE(g->find("A"), nullptr);
    runFrames(*g, 1);
    EXPECT_EQ(g->activeSceneName(), "other");
    EXPECT_EQ(g->activeSceneIndex(), 2);
    EXPECT_EQ(g->find("A"), nullptr);
    EXPECT_NE(g->find("Other"), nullptr);
    // The scene clock starts again at the switch, and no frame of the new scene has run yet.
    EXPECT_DOUBLE_EQ(g->sceneTime(), 0.0);
}

TEST(BehaviourModel, BackgroundLoadWaitsUntilActivationIsAllowed) {
    auto g = makeGame();
    g->setBuildList({"probes", "keepers", "other"});
    g->loadSceneNow("probes");
    auto op = g->loadSceneAsync("other");
    op->allowSceneActivation = false;
    runSeconds(*g, 1.0);
    EXPECT_EQ(g->activeSceneName(), "probes");
    // Progress stops at 0.9 while activation is held back; a full second of frames doesn't move it
    // on.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    op->allowSceneActivation = true;
    runFrames(*g, 1);
    EXPECT_EQ(g->activeSceneName(), "other");
    EXPECT_TRUE(op->isDone());
}

TEST(BehaviourModel, MissingReferenceEndsOnlyItsHandler) {
    auto g = makeGame();
    std::vector<std::string> errors;
    g->setErrorSink([&](const std::string& m) { errors.push_back(m); });
    struct Broken : Behaviour {
        // Left unset, so the call through it in update() fails after "before" is written and
        // "after" is never reached.
        Ref<GameObject> nothing;
        void update() override {
            game().log().write("before");
            nothing->setName("x");
            game().log().write("after");
        }
    };
    // Added before the probe, so the failing update has the probe's update still to come behind
    // it.
    g->createObject("b").addComponent<Broken>();
    g->createObject("p").addComponent<Probe>();
    runFrames(*g, 2);
    EXPECT_EQ(g->log().count("before"), 2u);
    EXPECT_EQ(g->log().count("after"), 0u);
    EXPECT_EQ(g->log().count("probe update"), 2u) << "other behaviours go on";
    // One error for each frame: the failure ends that call, and the behaviour is updated again in
    // the next frame.
    EXPECT_EQ(errors.size(), 2u);
}

TEST(BehaviourModel, ReparentingKeepsTheWorldPose) {
    auto g = makeGame();
    auto& parent = g->createObject("parent");
    parent.setPosition({2, 1, 0});
    parent.setLocalEulerAngles({0, 0, 90});
    parent.setLocalScale({2, 2, 1});
    auto& o = g->createObject("o");
    o.setPosition({3, 3, 0});
    o.setParent(&parent, true);
    EXPECT_EQ(o.position(), Vec3(3, 3, 0));
    // The world offset from the parent is (1, 2). Undoing the 90 degree turn gives (2, -1), and
    // dividing by the scale of 2 gives (1, -0.5).
    EXPECT_NEAR(o.localPosition().x, 1.0f, 1e-5);
    EXPECT_NEAR(o.localPosition().y, -0.5f, 1e-5);
    o.setParent(nullptr, true);
    EXPECT_EQ(o.position(), Vec3(3, 3, 0));
    // An object moved back to the top joins the end of the roots.
    EXPECT_EQ(g->roots().back(), &o);
}

} // namespace
} // namespace pf::test
