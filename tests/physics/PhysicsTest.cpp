// The 2D physics the behaviours stand on: contact and trigger notices, picking, joints, force zones,
// body kinds, inactive objects, pose sync, and the 3D body.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/SceneLoader.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Rigidbody3D.h"
#include "tests/TestGame.h"
#include "tests/physics/ContactProbe.h"

namespace pf::test {
namespace {

// The fixture is loaded before this returns, so a test can look objects up straight away. The
// caller owns the game, and references from the helpers below are good only while it lives.
std::unique_ptr<Game> scene(const std::string& name) {
    auto g = makeGame();
    g->loadSceneFileNow(fixture("scenes/" + name + ".json"));
    return g;
}

// Walks the objects with forEachObject() and keeps the first match, so switched-off objects are
// found too; tests need that to switch "Off" or "Ground" back on. A missing name throws, which
// fails the test with the name in the message instead of going on with a null pointer.
GameObject& object(Game& g, const std::string& name) {
    GameObject* found = nullptr;
    g.forEachObject([&](GameObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    if (!found) throw std::runtime_error("no object " + name);
    return *found;
}

// The named object must carry a ContactProbe: the pointer is dereferenced without a check. The
// same holds for body() and collider() with their components.
ContactProbe& probe(Game& g, const std::string& name) {
    return *object(g, name).getComponent<ContactProbe>();
}
Rigidbody2D& body(Game& g, const std::string& name) {
    return *object(g, name).getComponent<Rigidbody2D>();
}
Collider2D& collider(Game& g, const std::string& name) {
    return *object(g, name).getComponent<Collider2D>();
}

// Gives the empty string when nothing is picked, so a miss can be compared like any other expected
// name.
std::string pickedName(Game& g, Vec2 p) {
    Collider2D* c = g.physics().pick(p);
    return c ? c->gameObject().name() : "";
}

// ---- collision notices ----

class DropTest : public ::testing::TestWithParam<float> {};

// The parameter is the clear height under the ball, not the height of its centre. Each landing is
// checked from both sides, since the two probes get mirrored notices: same counts, opposite sign
// of the relative velocity.
TEST_P(DropTest, BallOnBoxBeginsOnceStaysWhileRestingAndHitsAtFreeFallSpeed) {
    const float h = GetParam();
    auto g = scene("physics_drop");
    // The ball's radius is 0.25 and the ground's top is at y = 0, so this centre leaves a gap of
    // exactly h.
    object(*g, "Ball").setPosition({0, h + 0.25f, 0});
    // Free-fall time plus 1.5 s of rest. For h = 2 that is 0.64 + 1.5 s. At 60 steps a second the
    // rest alone gives about 90 stays, well over the 60 asked for below.
    runSeconds(*g, std::sqrt(2 * h / 9.81f) + 1.5);

    ContactProbe& ball = probe(*g, "Ball");
    ContactProbe& ground = probe(*g, "Ground");
    // Must be an ASSERT: first("enter") is dereferenced further down and needs an event to point
    // to.
    ASSERT_EQ(ball.count("enter"), 1) << "a bounce-free landing begins one contact";
    EXPECT_EQ(ground.count("enter"), 1);
    EXPECT_EQ(ball.count("exit"), 0);
    EXPECT_GT(ball.count("stay"), 60) << "stay notices every step while it rests (also once asleep)";
    EXPECT_EQ(ball.count("stay"), ground.count("stay"));

    const auto& hit = *ball.first("enter");
    // Energy gives v = sqrt(2gh): about 3.13 for h = 0.5 and 6.26 for h = 2. The 4 % tolerance
    // allows for landing between two steps rather than at the exact moment.
    float expected = std::sqrt(2 * 9.81f * h);
    EXPECT_NEAR(hit.relativeVelocity.magnitude(), expected, 0.04f * expected);
    EXPECT_GT(hit.relativeVelocity.y, 0) << "the ground, seen from the falling ball, comes up at it";
    EXPECT_LT(ground.first("enter")->relativeVelocity.y, 0);
    EXPECT_EQ(hit.other, "Ground");
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].y, 0, 0.05f) << "the contact point is where the ball meets the box top";
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f) << "the normal points from the ground to the ball";
    // With no exit and many stays, the ball's last event is a stay. It must repeat the impact
    // speed, not the near-zero speed of the resting ball.
    EXPECT_NEAR(ball.events.back().relativeVelocity.magnitude(), hit.relativeVelocity.magnitude(), 1e-6f)
        << "stays carry the speed at the start of the contact";
    EXPECT_NEAR(object(*g, "Ball").position().y, 0.25f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Physics, DropTest, ::testing::Values(0.5f, 2.0f, 4.0f));

// The floor is one collider made of a chain of segments, so a single pair of colliders touches at
// many points. The notice has to gather the points of the whole chain, not just those of one
// segment.
TEST(Physics, APlankAcrossManyEdgesHearsOfEveryContactPoint) {
    auto g = makeGame();
    GameObject& floor = g->createObject("Floor");
    floor.addComponent<EdgeCollider2D>().setPoints({{-3, 0}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}});
    GameObject& plank = g->createObject("Plank");
    // Centred at x = 0.1 with width 4.4, the plank reaches from -2.1 to 2.3 and so crosses the
    // inner chain points at -2, -1, 0, 1 and 2. Its underside starts 0.2 above the floor.
    plank.setPosition({0.1f, 0.3f, 0});
    plank.addComponent<Rigidbody2D>();
    plank.addComponent<BoxCollider2D>().setSize({4.4f, 0.2f});
    auto& heard = plank.addComponent<ContactProbe>();
    runSeconds(*g, 1.5);
    ASSERT_GT(heard.count("stay"), 0);
    const auto& last = heard.events.back();
    // Five segments under the plank, one or two points each: more than a pair keeps in place.
    EXPECT_GT(last.contacts.size(), 4u);
    for (Vec2 p : last.contacts) {
        EXPECT_NEAR(p.y, 0, 0.02f);
        // Half the plank's width is 2.2; the extra 0.01 is slack. A point beyond that would lie
        // outside the plank.
        EXPECT_LE(std::abs(p.x - 0.1f), 2.21f);
    }
    // The first stay must already carry the full set of points, not a list that grows over later
    // steps.
    EXPECT_EQ(heard.first("stay")->contacts.size(), last.contacts.size());
}

// Follows a falling ball through a frame that makes one step, a half-length frame that makes none,
// and a move by code. The remembered start must survive the second and be dropped by the third.
TEST(Physics, ABodyKeepsWhereItsLastStepBeganForDrawingBetweenSteps) {
    auto g = makeGame();
    g->physics().keepStepStarts(true);
    GameObject& ball = g->createObject("Ball");
    ball.setPosition({0, 5, 0});
    auto& rb = ball.addComponent<Rigidbody2D>();
    ball.addComponent<CircleCollider2D>().setRadius(0.25f);
    // Default frames are a whole number of steps long, so no fraction is left over. That is what
    // makes the 0.5 further down come from the short frame alone.
    runFrames(*g, 30);
    EXPECT_FLOAT_EQ(g->fixedStepFraction(), 0.0f);
    // Taken before the next step, because the remembered start is compared with it exactly.
    Vec2 before = rb.position();
    runFrames(*g, 1);
    auto from = rb.stepStart();
    ASSERT_TRUE(from.has_value());
    EXPECT_EQ(from->first, before) << "the pose the step began at";
    EXPECT_LT(rb.position().y, before.y);
    // A display twice as fast as the physics: every other frame makes no step and is halfway into one.
    runFrames(*g, 1, 1.0f / 120.0f);
    EXPECT_NEAR(g->fixedStepFraction(), 0.5f, 1e-4f);
    EXPECT_TRUE(rb.stepStart().has_value());
    ball.setPosition({1, 5, 0});
    EXPECT_FALSE(rb.stepStart().has_value()) << "moved by code: drawn where the code put it";
}

TEST(Physics, DestroyingTheOtherObjectInsideANoticeIsSafeAndEndsItsNotices) {
    auto g = scene("physics_drop");
    // The ground's probe destroys the ball from within its own enter notice, while the contact is
    // still being reported. Only the ground's probe can be read afterwards, as the ball's went
    // with the ball.
    probe(*g, "Ground").destroyOtherOnEnter = true;
    runSeconds(*g, 1.5);
    EXPECT_EQ(g->find("Ball"), nullptr);
    EXPECT_EQ(probe(*g, "Ground").count("enter"), 1);
    EXPECT_EQ(probe(*g, "Ground").count("stay"), 0) << "a destroyed body's contacts end with it";
}

TEST(Physics, DisablingTheOtherColliderInsideANoticeEndsTheContact) {
    auto g = scene("physics_drop");
    // Here the ball's probe switches off the ground's collider in mid-notice. Unlike a destroyed
    // object, the ball lives on, so it must still be told of the end, and only once.
    probe(*g, "Ball").disableOtherColliderOnEnter = true;
    runSeconds(*g, 2);
    EXPECT_EQ(probe(*g, "Ball").count("enter"), 1);
    EXPECT_EQ(probe(*g, "Ball").count("exit"), 1);
    EXPECT_LT(object(*g, "Ball").position().y, -1) << "the ball falls through the switched-off ground";
}

// The order of the components is the point: the probe is added last, after the collider it listens
// to. Delivery must therefore not depend on which listeners existed when the collider was made.
TEST(Physics, BehaviourAddedAfterItsColliderStillHearsOfContacts) {
    auto g = makeGame();
    GameObject& ground = g->createObject("Ground");
    // A box of height 1 centred at -0.5 has its top at y = 0. The ball's underside starts at 0.75,
    // lands after about 0.39 s and has some 36 steps left for the stays.
    ground.setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider2D>().setSize({10, 1});
    GameObject& ball = g->createObject("Ball");
    ball.setPosition({0, 1, 0});
    ball.addComponent<Rigidbody2D>();
    ball.addComponent<CircleCollider2D>().setRadius(0.25f);
    auto& later = ball.addComponent<ContactProbe>();
    runSeconds(*g, 1);
    EXPECT_EQ(later.count("enter"), 1);
    EXPECT_GT(later.count("stay"), 10);
    ASSERT_NE(later.first("stay"), nullptr);
    EXPECT_FALSE(later.first("stay")->contacts.empty());
}

// ---- triggers ----

struct SensorCase {
    // Also serves as the suffix of the generated test's name, so it has to be unique and made of
    // letters, digits or underscores.
    const char* name;
    BodyType moverKind;
};

class SensorTest : public ::testing::TestWithParam<SensorCase> {};

// Runs the same pass with a dynamic and a kinematic mover, because Box2D itself makes no contact
// between a kinematic body and a static one, yet the notices must be the same.
TEST_P(SensorTest, BodyPassingThroughAZoneEntersAndLeavesOnce) {
    auto g = scene("physics_sensor");
    Rigidbody2D& mover = body(*g, "Mover");
    object(*g, "Mover").setPosition({0, 3, 0});
    mover.setBodyType(GetParam().moverKind);
    // Set after the body type, since switching to kinematic clears the velocity. The kinematic
    // mover then travels 3 units/s for 3 s, from y = 3 down to -6, right through the zone.
    mover.setVelocity({0, -3});
    runSeconds(*g, 3);
    ContactProbe& zone = probe(*g, "Zone");
    // Counts by name because the zone also hears of "Inside", which rests in it; a plain count()
    // would mix the two.
    auto moverEvents = [&](const std::string& kind) {
        int n = 0;
        for (auto& e : zone.events)
            n += e.kind == kind && e.other == "Mover";
        return n;
    };
    EXPECT_EQ(moverEvents("trigger enter"), 1);
    EXPECT_EQ(moverEvents("trigger exit"), 1);
    EXPECT_EQ(probe(*g, "Mover").count("trigger enter"), 1) << "both sides are told";
    EXPECT_EQ(probe(*g, "Mover").count("trigger exit"), 1);
    EXPECT_EQ(zone.count("stay"), 0) << "a trigger has no collision notices";
}

INSTANTIATE_TEST_SUITE_P(Physics, SensorTest,
                         ::testing::Values(SensorCase{"Dynamic", BodyType::Dynamic},
                                           SensorCase{"Kinematic", BodyType::Kinematic}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Physics, ColliderDisabledInsideAZoneLeavesOnceAndEntersAgainWhenEnabled) {
    auto g = scene("physics_sensor");
    runFrames(*g, 5);
    ContactProbe& zone = probe(*g, "Zone");
    // The starting point for the counts below: "Inside" has been noticed once before its collider
    // is touched.
    ASSERT_EQ(zone.count("trigger enter"), 1);
    collider(*g, "Inside").setEnabled(false);
    runFrames(*g, 10);
    EXPECT_EQ(zone.count("trigger exit"), 1);
    EXPECT_EQ(probe(*g, "Inside").count("trigger exit"), 1) << "both sides hear of it";
    collider(*g, "Inside").setEnabled(true);
    runFrames(*g, 10);
    EXPECT_EQ(zone.count("trigger enter"), 2);
    // Coming back in must add an enter without another exit.
    EXPECT_EQ(zone.count("trigger exit"), 1);
}

TEST(Physics, BodyTurnedKinematicInsideAZoneStaysInside) {
    // A grabbed ball turns kinematic; Box2D drops its contacts with static bodies, the zone must not see it
    // leave.
    auto g = scene("physics_sensor");
    runFrames(*g, 5);
    // The type is changed both ways with steps in between. An unchanged enter count at the end
    // shows that neither switch was reported as leaving and coming back.
    body(*g, "Inside").setBodyType(BodyType::Kinematic);
    runFrames(*g, 10);
    body(*g, "Inside").setBodyType(BodyType::Dynamic);
    runFrames(*g, 10);
    EXPECT_EQ(probe(*g, "Zone").count("trigger enter"), 1);
    EXPECT_EQ(probe(*g, "Zone").count("trigger exit"), 0);
}

TEST(Physics, ColliderMadeATriggerLaterSeesTheKinematicBodyInIt) {
    // Box2D pairs no kinematic body with a static one; the engine finds such trigger overlaps itself,
    // among the colliders that are triggers, so one that becomes a trigger must join them.
    auto g = scene("physics_sensor");
    // Made kinematic before the new collider exists, so the solid box below has no earlier contact
    // with the body to inherit.
    body(*g, "Inside").setBodyType(BodyType::Kinematic);
    runFrames(*g, 5);
    // Without a Rigidbody2D its collider counts as static, which gives the static against
    // kinematic pair this test is about.
    GameObject& late = g->createObject("Late");
    auto& box = late.addComponent<BoxCollider2D>();
    ContactProbe& seen = late.addComponent<ContactProbe>();
    runFrames(*g, 5);
    EXPECT_EQ(seen.count("trigger enter"), 0) << "a solid static collider does not meet a kinematic body";
    box.setTrigger(true);
    runFrames(*g, 5);
    EXPECT_EQ(seen.count("trigger enter"), 1);
    // Losing the trigger flag ends the overlap, although neither object has moved. The open enter
    // must be closed with an exit.
    box.setTrigger(false);
    runFrames(*g, 5);
    EXPECT_EQ(seen.count("trigger exit"), 1);
}

TEST(Physics, ObjectDestroyedInsideAZoneTellsTheZoneAtOnce) {
    auto g = scene("physics_sensor");
    runFrames(*g, 5);
    g->destroy(object(*g, "Inside"));
    // A single frame is enough for the exit to arrive; the five after it show that it is not sent
    // again.
    runFrames(*g, 1);
    EXPECT_EQ(probe(*g, "Zone").count("trigger exit"), 1);
    runFrames(*g, 5);
    EXPECT_EQ(probe(*g, "Zone").count("trigger exit"), 1);
}

// ---- picking ----

struct PickCase {
    Vec2 point;
    // The empty string means that nothing may be picked at the point.
    const char* expected;
    // Printed when the case fails.
    const char* why;
};

TEST(Physics, PickTakesTheNearestLiveColliderAndSkipsDisabledInactiveAndIgnoredOnes) {
    auto g = scene("physics_pick");
    runFrames(*g, 1);
    const PickCase cases[] = {
        {{0, 0}, "Trigger", "nearest the camera, and triggers can be picked"},
        {{2, 0}, "", "a disabled collider is not picked"},
        {{-2, 0}, "", "layer 2 is not picked"},
        {{0, 2}, "", "an inactive object's collider is not picked"},
        {{0, -2}, "Back", "the only one there"},
        {{4.9f, 3}, "ScaledChild", "a collider grows with its object's scale"},
        {{6, 6}, "", "nothing there"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pickedName(*g, c.point), c.expected) << c.why;

    // Turns the earlier results round one by one: the winner is switched off and the three that
    // were skipped become pickable. "Off" covers both the origin and (0, 2), so it is expected at
    // two points.
    collider(*g, "Trigger").setEnabled(false);
    collider(*g, "Front").setEnabled(true);
    object(*g, "Off").setActive(true);
    object(*g, "Ignored").setLayer(0);
    EXPECT_EQ(pickedName(*g, {0, 0}), "Off") << "switched back on, each one counts again";
    EXPECT_EQ(pickedName(*g, {2, 0}), "Front");
    EXPECT_EQ(pickedName(*g, {-2, 0}), "Ignored");
    EXPECT_EQ(pickedName(*g, {0, 2}), "Off");
}

TEST(Physics, PointerPressOnAColliderReachesItsObject) {
    auto g = scene("physics_pick");
    runFrames(*g, 1);
    Vec2 screen = g->worldToScreen({0, 0, 0});
    // The press is put in between beginFrame() and frame(), so the frame run next is the one that
    // handles it.
    g->input().beginFrame();
    g->input().pointerDown(screen);
    g->frame(1.0f / 60.0f);
    EXPECT_EQ(probe(*g, "Trigger").pointerDowns, 1);
    // "Back" lies under the same point, but a press goes only to the collider that picking
    // chooses.
    EXPECT_EQ(probe(*g, "Back").pointerDowns, 0);
}

// No frame is run first: the colliders must be open to queries as soon as the scene is loaded.
TEST(Physics, QueriesSeeLiveCollidersAndHonourLayersAndTriggers) {
    auto g = scene("physics_pick");
    Physics2D& p = g->physics();
    RaycastHit2D hit = p.raycast({-5, -2}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "Back");
    // The ray starts at x = -5 and meets the left face at -0.5, hence a distance of 4.5. With a
    // reach of 4 the same ray stops half a unit short.
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_FALSE(p.raycast({-5, -2}, {1, 0}, 4)) << "out of reach";

    auto all = p.raycastAll({-5, 0.3f}, {1, 0});
    std::vector<std::string> names;
    for (auto& h : all)
        names.push_back(h.collider->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Ignored", "Back", "Trigger"}))
        << "nearest first; disabled and inactive left out";
    // The mask has each layer's bit set except the ignored one. With "Ignored" filtered out, the
    // next hit along the ray, "Back", becomes the nearest.
    EXPECT_EQ(p.raycast({-5, 0.3f}, {1, 0}, 20, ~(1 << kIgnorePointerLayer)).collider->gameObject().name(),
              "Back");

    // The filters narrow the same point step by step: three colliders, two without triggers, and
    // "Back" alone once the ignored layer goes as well.
    EXPECT_EQ(p.overlapPointAll({0, 0}).size(), 3u);
    EXPECT_EQ(p.overlapPointAll({0, 0}, kAllLayers, false).size(), 2u) << "triggers left out when asked";
    EXPECT_EQ(p.overlapPoint({0, 0}, ~(1 << kIgnorePointerLayer), false)->gameObject().name(), "Back");
    EXPECT_EQ(p.overlapCircle({0, -2}, 0.1f).size(), 1u);
    EXPECT_EQ(p.overlapCircle({0, -2}, 3).size(), 3u);
}

// ---- joints ----

struct JointCase {
    const char* object;
    Vec2 anchor; ///< the world point it hangs from
    // Expected distance from the anchor to the body's position once it hangs; 0 for the weld,
    // which holds the body at the anchor itself.
    float length;
    bool remove; ///< let go by removal rather than by switching the joint off
};

class JointTest : public ::testing::TestWithParam<JointCase> {};

// Lets the body hang, checks its distance from the anchor, then frees it by one of two routes.
// Both must have the same effect on the body and on the number of joints in the world.
TEST_P(JointTest, HoldsItsBodyAndLetsGo) {
    const JointCase& jc = GetParam();
    auto g = scene("physics_joints");
    runSeconds(*g, 2);
    GameObject& o = object(*g, jc.object);
    Joint2D& joint = *o.getComponent<Joint2D>();
    EXPECT_TRUE(joint.inWorld());
    EXPECT_NEAR(distance(o.position().xy(), jc.anchor), jc.length, 0.3f) << "held after 2 s";
    EXPECT_LT(distance(joint.connectedAnchorWorld(), jc.anchor), 1e-4f);

    // After the destroy the reference to the joint must not be used again, so what follows reads
    // only the object and the world.
    if (jc.remove)
        g->destroy(joint);
    else
        joint.setEnabled(false);
    float y = o.position().y;
    runSeconds(*g, 1);
    // One second of free fall from rest covers about 4.9 units. Asking for 3 leaves room for speed
    // the body still had when let go.
    EXPECT_LT(o.position().y, y - 3) << "falls freely once let go";
    // Switching off takes the joint out of the world just as removal does, so one number fits both
    // routes.
    EXPECT_EQ(g->physics().jointCount(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, JointTest,
    ::testing::Values(JointCase{"Spring", {0, 3}, 1.2f, false}, JointCase{"Spring", {0, 3}, 1.2f, true},
                      JointCase{"Hinge", {3, 3}, 1, false}, JointCase{"Hinge", {3, 3}, 1, true},
                      JointCase{"Rope", {-3, 3}, 1, false}, JointCase{"Weld", {6, 2}, 0, true}),
    [](const auto& info) {
        return std::string(info.param.object) + (info.param.remove ? "Removed" : "Disabled");
    });

TEST(Physics, SpringSwitchedOnAgainPullsBackToWhereItFirstHeld) {
    // The slingshot: the ball's spring goes off during the pull and on again to bring the ball back.
    auto g = scene("physics_joints");
    runSeconds(*g, 1);
    GameObject& sling = object(*g, "Sling");
    Joint2D& spring = *sling.getComponent<Joint2D>();
    // Kept as a copy before the spring is switched, to be compared with the anchor after it comes
    // back on.
    Vec2 rest = spring.connectedAnchorWorld();
    EXPECT_LT(distance(rest, {-6, 2}), 1e-4f) << "the automatic anchor is where the ball started";
    EXPECT_LT(distance(sling.position().xy(), rest), 0.5f);
    spring.setEnabled(false);
    runSeconds(*g, 0.5);
    // Half a second of free fall is about 1.2 units, clearly more than the 0.5 allowed while the
    // spring holds.
    EXPECT_GT(distance(sling.position().xy(), rest), 1.0f);
    spring.setEnabled(true);
    runSeconds(*g, 3);
    EXPECT_LT(distance(sling.position().xy(), rest), 0.5f);
    // The automatic anchor must not be worked out anew from where the ball has fallen to, or the
    // spring would hold it there.
    EXPECT_LT(distance(spring.connectedAnchorWorld(), rest), 1e-4f);
}

// ---- force zones ----

TEST(Physics, AreaZonePushesOnlyWhatIsInsideWhileEnabled) {
    auto g = scene("physics_zones");
    runSeconds(*g, 0.5);
    Vec2 in = body(*g, "In").velocity();
    // 4 N on 1 kg gives 4 units/s², so 2 units/s after 0.5 s.
    EXPECT_NEAR(in.y, 4 * 0.5f, 0.15f) << "4 N on 1 kg along 90 degrees for half a second";
    EXPECT_NEAR(in.x, 0, 1e-4f);
    EXPECT_EQ(body(*g, "Out").velocity().sqrMagnitude(), 0);

    object(*g, "Wind").getComponent<AreaEffector2D>()->setEnabled(false);
    // Clears the speed gained so far, so that any speed found later could only come from the zone.
    body(*g, "In").setVelocity({});
    runSeconds(*g, 0.25);
    EXPECT_EQ(body(*g, "In").velocity().sqrMagnitude(), 0) << "a switched-off zone pushes nothing";
}

TEST(Physics, RadialZonePushesAwayAndPullsWithANegativeForce) {
    auto g = scene("physics_zones");
    runSeconds(*g, 0.25);
    EXPECT_GT(body(*g, "Near").velocity().x, 0.5f);
    EXPECT_NEAR(body(*g, "Near").velocity().y, 0, 1e-3f);

    // A second game, because the bodies in the first have already been pushed. The sign is changed
    // before its first step, so the pull starts from the same state as the push did.
    auto g2 = scene("physics_zones");
    object(*g2, "Blast").getComponent<PointEffector2D>()->forceMagnitude = -4;
    runSeconds(*g2, 0.25);
    EXPECT_LT(body(*g2, "Near").velocity().x, -0.5f);
}

// ---- body kinds ----

TEST(Physics, KinematicBodyMovedWithMovePositionPushesADynamicOne) {
    auto g = scene("physics_kinematic");
    runSeconds(*g, 2);
    EXPECT_NEAR(object(*g, "Pusher").position().x, 2, 0.05f) << "it goes where it is moved, 2 units/s";
    EXPECT_GT(object(*g, "Ball").position().x, 2.5f) << "and shoves the ball ahead of it";
    EXPECT_GT(body(*g, "Ball").velocity().x, 1.5f);
    // The move is carried out as motion during the steps so that it can push. That speed must be
    // gone afterwards, or the pusher would drift on by itself.
    EXPECT_NEAR(body(*g, "Pusher").velocity().x, 0, 1e-4f) << "no velocity is left behind by the move";
}

TEST(Physics, SwitchingToKinematicHoldsTheBodyAndBackToDynamicDropsIt) {
    auto g = scene("physics_drop");
    Rigidbody2D& ball = body(*g, "Ball");
    runSeconds(*g, 0.2);
    ball.setBodyType(BodyType::Kinematic);
    // Read after the switch and compared exactly below: a kinematic body with no velocity must not
    // shift at all.
    float y = object(*g, "Ball").position().y;
    EXPECT_EQ(ball.velocity().sqrMagnitude(), 0);
    runSeconds(*g, 0.5);
    EXPECT_EQ(object(*g, "Ball").position().y, y) << "gravity does not move a kinematic body";
    // Leaves a drop of 1 unit to the resting height of 0.25, which takes about 0.45 s of the 1.5 s
    // run later.
    object(*g, "Ball").setPosition({1, 1.25f, 0});
    runFrames(*g, 1);
    EXPECT_EQ(ball.position(), (Vec2{1, 1.25f})) << "code moves it";
    ball.setBodyType(BodyType::Dynamic);
    runSeconds(*g, 1.5);
    EXPECT_NEAR(object(*g, "Ball").position().y, 0.25f, 0.02f) << "dynamic again, it falls onto the ground";
    // One enter in total shows that neither the first short fall nor the time spent kinematic
    // touched the ground.
    EXPECT_EQ(probe(*g, "Ball").count("enter"), 1);
}

TEST(Physics, InactiveObjectsBodyTakesNoPart) {
    auto g = scene("physics_drop");
    object(*g, "Ground").setActive(false);
    runSeconds(*g, 1);
    EXPECT_LT(object(*g, "Ball").position().y, -1) << "the ball falls through an inactive ground";
    EXPECT_EQ(probe(*g, "Ball").count("enter"), 0);

    // Switched off in mid-fall, so its body has speed that would carry it on if it still took
    // part.
    object(*g, "Ball").setActive(false);
    Vec3 held = object(*g, "Ball").position();
    runSeconds(*g, 0.5);
    EXPECT_EQ(object(*g, "Ball").position(), held) << "an inactive object's body does not move";
    object(*g, "Ground").setActive(true);
    // Moved while inactive: the body must take up this place when the object is switched on, not
    // the one where it was stopped.
    object(*g, "Ball").setPosition({0, 1.25f, 0});
    object(*g, "Ball").setActive(true);
    runSeconds(*g, 1.5);
    EXPECT_NEAR(object(*g, "Ball").position().y, 0.25f, 0.02f) << "active again, both take part";
}

// ---- pose sync ----

TEST(Physics, ParentedBodyWritesItsWorldPoseThroughTheParentAndKeepsItWhenReparented) {
    auto g = scene("physics_drop");
    GameObject& rig = g->createObject("Rig");
    rig.setPosition({5, 0, 0});
    // With the parent turned by 90 degrees, falling along world -y is moving along local -x. A
    // ball at rest at world (0, 0.25) has the local position (0.25, 5), so a world pose written
    // straight into the local one would show at once.
    rig.setEulerAngles({0, 0, 90});
    GameObject& ball = object(*g, "Ball");
    // The second argument keeps the ball's world pose, so it still falls from its place above the
    // ground.
    ball.setParent(&rig, true);
    runSeconds(*g, 2);
    EXPECT_NEAR(ball.position().x, 0, 1e-4f);
    EXPECT_NEAR(ball.position().y, 0.25f, 0.02f) << "it fell in world space onto the ground";
    EXPECT_EQ(ball.position().xy(), body(*g, "Ball").position());

    rig.setPosition({5, 3, 0}); // code moves the parent: the body follows
    runFrames(*g, 1);
    // The parent rose by 3, which takes the ball from 0.25 to about 3.25; one frame of falling
    // hardly changes that.
    EXPECT_GT(body(*g, "Ball").position().y, 2.5f);
    ball.setParent(nullptr, true);
    Vec2 before = ball.position().xy();
    runFrames(*g, 1);
    // The 0.1 covers the fall of a single frame. Reading the old local position as a world one
    // would move the ball by units.
    EXPECT_LT(distance(ball.position().xy(), before), 0.1f)
        << "re-parenting keeps the world pose and the body";
}

// ---- authored values ----

TEST(Physics, RefusedValuesStopTheLoadNamingObjectAndKey) {
    // Each file holds one refused value. The message must contain the file name and each listed
    // fragment, so that an author can find the mistake from the text alone.
    struct Case {
        const char* file;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {"physics_bad_mass.json", {"object \"Ball\"", "key \"Rigidbody2D\"", "mass must be above 0"}},
        {"physics_bad_radius.json",
         {"object \"Ball\"", "key \"CircleCollider2D\"", "radius must be above 0"}},
        {"physics_bad_polygon.json", {"object \"Wedge\"", "key \"PolygonCollider2D\"", "convex"}},
        {"physics_bad_hinge.json", {"object \"Pin\"", "key \"HingeJoint2D\"", "lowerAngle"}},
        {"physics_bad_kind.json", {"key \"Rigidbody2D.bodyType\"", "\"kinematic\""}},
        {"physics_bad_edge.json", {"key \"EdgeCollider2D\"", "at least 2 points"}},
    };
    for (const auto& c : cases) {
        // A new game for each file, so the body count at the end belongs to this load only.
        auto g = makeGame();
        // Stays empty if the load goes through, which is how an accepted file is told from a
        // refused one.
        std::string msg;
        try {
            g->loadSceneFileNow(fixture(std::string("scenes/") + c.file));
        } catch (const LoadError& e) {
            msg = e.what();
        }
        ASSERT_FALSE(msg.empty()) << c.file << " was accepted";
        EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
        for (const auto& s : c.says)
            EXPECT_NE(msg.find(s), std::string::npos) << c.file << ": " << msg;
        // A refused scene must leave no bodies behind.
        EXPECT_EQ(g->physics().bodyCount(), 0u);
    }
}

// ---- scene loads ----

/// A ball thrown into a pyramid of boxes on physics_drop's ground: where everything is a while later.
/// Many contacts at once, so the order in which the world finds and solves them shows.
std::vector<Vec3> pyramidResult(Game& g) {
    g.loadSceneFileNow(fixture("scenes/physics_drop.json"));
    std::vector<GameObject*> boxes;
    // Rows of 4, 3, 2 and 1 make ten boxes. The spacing of 0.42 across and 0.41 up leaves small
    // gaps between boxes of 0.4, and each row is shifted by half a spacing: the top box is at
    // (1.13, 1.43).
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 4 - row; ++i) {
            GameObject& b = g.createObject("Box");
            b.setPosition({0.5f + static_cast<float>(i) * 0.42f + static_cast<float>(row) * 0.21f,
                           0.2f + static_cast<float>(row) * 0.41f, 0});
            b.addComponent<Rigidbody2D>();
            b.addComponent<BoxCollider2D>().setSize({0.4f, 0.4f});
            // The pointers are good until the next scene load; the positions are copied out before
            // this function returns.
            boxes.push_back(&b);
        }
    // Time for the stack to close its gaps and settle before the ball is thrown at it.
    runSeconds(g, 0.5);
    object(g, "Ball").getComponent<Rigidbody2D>()->setVelocity({6, -1});
    runSeconds(g, 2);
    std::vector<Vec3> at;
    for (GameObject* b : boxes)
        at.push_back(b->position());
    return at;
}

TEST(Physics, ASceneLoadedAgainPlaysOutAsInAFreshGameWhateverTheWorldHeldBefore) {
    auto fresh = makeGame();
    std::vector<Vec3> expected = pyramidResult(*fresh);
    auto used = makeGame();
    used->loadSceneFileNow(fixture("scenes/physics_joints.json"));
    runSeconds(*used, 1);
    // The result is thrown away: this run is only there to leave the world with a history of
    // bodies and contacts.
    pyramidResult(*used);
    // Compared exactly, without a tolerance. In a pile like this a different solving order changes
    // the last digits, so equality shows that the load brought the world back to a fresh start.
    EXPECT_EQ(pyramidResult(*used), expected);
}

TEST(Physics, ABodyThatSurvivesASceneLoadKeepsMovingInItsWorld) {
    auto g = scene("physics_drop");
    GameObject& keeper = g->createObject("Keeper");
    keeper.setPosition({3, 4, 0});
    keeper.addComponent<Rigidbody2D>();
    keeper.addComponent<CircleCollider2D>();
    g->dontDestroyOnLoad(keeper);
    runSeconds(*g, 0.5);
    float before = keeper.position().y;
    g->loadSceneFileNow(fixture("scenes/physics_drop.json"));
    runSeconds(*g, 0.5);
    // The keeper must go on falling after the load; a body left behind in a discarded world would
    // stop here.
    EXPECT_LT(keeper.position().y, before - 1);
    // The keeper and the newly loaded ball; the first scene's ball has gone.
    EXPECT_EQ(g->physics().bodyCount(), 2u);
}

// ---- 3D body ----

TEST(Physics, Body3DFallsWithTheGameGravityAndTakesImpulses) {
    auto g = makeGame();
    g->setGravity3d({0, -10, 0});
    GameObject& o = g->createObject("Thrown");
    auto& b = o.addComponent<Rigidbody3D>();
    // Set before the impulse, because the change of speed is impulse over mass: 4 / 2 = 2 units/s.
    b.mass = 2;
    b.addImpulse({0, 0, 4}); // 2 units/s forward
    runSeconds(*g, 1);
    // Half of 10 times 1 s squared is 5. The 0.1 leaves room for the error of fixed steps.
    EXPECT_NEAR(o.position().y, -5, 0.1f);
    EXPECT_NEAR(o.position().z, 2, 1e-3f);
    b.setUseGravity(false);
    // Needed as well as switching gravity off: without it the object would coast on at the speed
    // it had.
    b.setVelocity({});
    Vec3 p = o.position();
    runSeconds(*g, 0.5);
    EXPECT_EQ(o.position(), p);
}

} // namespace
} // namespace pf::test
