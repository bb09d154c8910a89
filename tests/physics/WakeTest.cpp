// A trigger or force zone that appears over a resting (sleeping) body still sees it and pushes it.
#include <functional>

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "tests/TestGame.h"
#include "tests/physics/ContactProbe.h"

namespace pf::test {
namespace {

struct WakeCase {
    const char* name;
    /// Brings the zone over the sleeping body; returns the zone's probe, if it has one.
    std::function<ContactProbe*(Game&)> bring;
    bool pushes; ///< a force zone: the body must move
};

class ZoneOverASleepingBody : public ::testing::TestWithParam<WakeCase> {};

TEST_P(ZoneOverASleepingBody, WakesItSoItsNoticesAndForcesArrive) {
    auto g = makeGame();
    g->loadSceneFileNow(fixture("scenes/physics_wake.json"));
    runSeconds(*g, 1.0);
    auto& sleeper = *g->find("Sleeper")->getComponent<Rigidbody2D>();
    ASSERT_FALSE(sleeper.isAwake()) << "a body left still falls asleep";
    ContactProbe* zone = GetParam().bring(*g);
    runSeconds(*g, 0.25);
    if (zone) {
        EXPECT_EQ(zone->count("trigger enter"), 1);
    }
    if (GetParam().pushes) {
        EXPECT_GT(sleeper.velocity().x, 0.5f);
    }
}

ContactProbe* probeOf(GameObject* o) {
    return o->getComponent<ContactProbe>();
}

/// An object by name, switched-off ones included (find() sees only active ones).
GameObject* anyNamed(Game& g, const std::string& name) {
    GameObject* found = nullptr;
    g.forEachObject([&](GameObject& o) { found = !found && o.name() == name ? &o : found; });
    return found;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ZoneOverASleepingBody,
    ::testing::Values(
        WakeCase{"TriggerMade",
                 [](Game& g) { return probeOf(g.instantiate(TemplateRef{&g.loadTemplate("zone")})); }, false},
        WakeCase{"TriggerSwitchedOn",
                 [](Game& g) {
                     GameObject* z = anyNamed(g, "Switched Zone");
                     z->setActive(true);
                     return probeOf(z);
                 },
                 false},
        WakeCase{"TriggerMoved",
                 [](Game& g) {
                     GameObject* z = g.find("Moved Zone");
                     z->setPosition({0, 0, 0});
                     return probeOf(z);
                 },
                 false},
        WakeCase{"ForceZoneMade",
                 [](Game& g) {
                     g.instantiate(TemplateRef{&g.loadTemplate("blast")}, Vec3{-1, 0, 0}, Vec3{});
                     return static_cast<ContactProbe*>(nullptr);
                 },
                 true},
        WakeCase{"ForceZoneSwitchedOn",
                 [](Game& g) {
                     GameObject* z = anyNamed(g, "Switched Blast");
                     z->setPosition({-1, 0, 0});
                     z->setActive(true);
                     return static_cast<ContactProbe*>(nullptr);
                 },
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pf::test
