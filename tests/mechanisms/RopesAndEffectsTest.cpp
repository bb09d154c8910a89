// Rope lines and the objects that remove themselves.
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// Each test gets its own game, and no frame has run when the test body starts. Times in the tests
// therefore count from the scene load.
class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        game = makeGame(1, gameAssets());
        game->loadSceneFileNow(fixture("scenes/mech_effects.json"));
    }
    Ref<GameObject> ref(const std::string& name) { return game->find(name); }
    // Positions come in the order in which the game visits its objects. The rope test relies on
    // that order when it compares knobs by index.
    std::vector<Vec3> knobs() {
        std::vector<Vec3> out;
        game->forEachObject([&](GameObject& o) {
            if (o.name() == "Knob") out.push_back(o.position());
        });
        return out;
    }
    std::unique_ptr<Game> game;
};

// Two looks bracket the moment of removal: alive at 0.45 s and gone at 0.55 s puts it between the
// two.
struct Lifetime {
    const char* name;
    double aliveAt; ///< seconds; negative: never seen alive after the first frame
    double goneAt;
};

// Effects already derives from Test, so the parameter comes in through WithParamInterface.
// TestWithParam would add a second Test base.
class SelfRemoval : public Effects, public ::testing::WithParamInterface<Lifetime> {};

TEST_P(SelfRemoval, GoesAtItsTime) {
    const Lifetime& k = GetParam();
    // Taken before any frame runs, since some of the objects are gone after their first one.
    Ref<GameObject> o = ref(k.name);
    ASSERT_TRUE(o);
    double now = 0;
    if (k.aliveAt > 0) {
        runSeconds(*game, k.aliveAt);
        now = k.aliveAt;
        EXPECT_TRUE(o) << "still there at " << k.aliveAt << " s";
    }
    // Only the remaining time is run: 0.55 - 0.45 = 0.1 s for "Half Second". With a negative
    // `aliveAt`, `now` is still 0 and the whole of `goneAt` is run, which is a single frame for
    // 1/60.
    runSeconds(*game, k.goneAt - now);
    EXPECT_FALSE(o) << "gone by " << k.goneAt << " s";
}

INSTANTIATE_TEST_SUITE_P(Table, SelfRemoval,
                         ::testing::Values(Lifetime{"Quick", -1, 1 / 60.0}, // lifetime 0: its first frame
                                           Lifetime{"Half Second", 0.45, 0.55},
                                           Lifetime{"Idle Sparks", -1, 1 / 60.0}, // never played
                                           Lifetime{"Short Sparks", 0.4, 0.6},    // once its effect ends
                                           Lifetime{"Explosion", 2.9, 3.1}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // Test names may not hold spaces, so "Half Second" becomes
                             // "HalfSecond".
                             std::erase(n, ' ');
                             return n;
                         });

TEST_F(Effects, AnExplosionPushesOnlyDuringItsFirstTenthOfASecond) {
    runSeconds(*game, 0.2);
    GameObject* blast = game->find("Explosion");
    ASSERT_NE(blast, nullptr);
    // The blast object itself lives for about three seconds, but the parts that push are already
    // gone at 0.2 s.
    EXPECT_EQ(blast->getComponent<CircleCollider2D>(), nullptr);
    EXPECT_EQ(blast->getComponent<PointEffector2D>(), nullptr);
    EXPECT_GT(game->find("Near Crate")->getComponent<Rigidbody2D>()->velocity().x, 1.0f) << "pushed away";
    auto* late = game->find("Late Crate")->getComponent<Rigidbody2D>();
    // This crate is moved in at 0.2 s, when the push is over. Its velocity must then be exactly
    // zero, so nothing at all may have acted on it.
    late->setPosition({-0.6f, 3});
    runSeconds(*game, 0.3);
    EXPECT_EQ(late->velocity(), Vec2{}) << "arrived after the push";
}

TEST_F(Effects, ADestroyAfterPlayObjectOutlivesASceneLoadUntilItsClipEnds) {
    runSeconds(*game, 0.2);
    game->loadSceneFileNow(fixture("scenes/other.json"));
    // Looked up after the load, so it is the running game that still knows the object, not just an
    // old reference.
    Ref<GameObject> fx = game->find("Teleport Effect");
    ASSERT_TRUE(fx) << "kept through the load";
    // An ordinary object of the first scene is gone, which shows that the load did replace the
    // scene.
    EXPECT_FALSE(game->find("Near Crate"));
    // The clip's time runs on through the load: 0.2 + 0.45 = 0.65 s is before its end at 0.7 s,
    // and another 0.1 s makes 0.75 s, after it.
    runSeconds(*game, 0.45);
    EXPECT_TRUE(fx);
    runSeconds(*game, 0.1); // the teleport clip lasts 0.7 s
    EXPECT_FALSE(fx);
}

TEST_F(Effects, RopesFollowTheirBodiesAndKnobsStayAtTheAnchors) {
    runFrames(*game, 1);
    auto k = knobs();
    // An ASSERT, because the lines below index three elements.
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0], Vec3(2, 2, 0));
    EXPECT_EQ(k[1], Vec3(-2, 1.5f, 0));
    EXPECT_EQ(k[2], Vec3(0, -1.5f, 0)) << "the hinge's anchor, 1.5 above the pendulum";
    auto* crate = game->find("Rope Crate");
    auto* plank = game->find("Rope Plank");
    auto* pendulum = game->find("Pendulum");
    // The crate is set spinning and the pendulum swinging so that the line ends are checked on
    // bodies that move. On still bodies, a line drawn once and never updated would pass too.
    crate->getComponent<Rigidbody2D>()->setAngularVelocity(200);
    pendulum->getComponent<Rigidbody2D>()->setVelocity({3, 0});
    for (int step = 0; step < 4; ++step) {
        runSeconds(*game, 0.4);
        SCOPED_TRACE(step);
        auto* line = crate->getComponent<LineRenderer>();
        ASSERT_EQ(line->positionCount(), 2);
        // The offset is added in world axes: the line starts straight above the crate's centre and
        // does not turn with it.
        EXPECT_EQ(line->position(0), crate->position() + Vec3(0, 0.25f, 0))
            << "a quarter unit above, however turned";
        EXPECT_EQ(line->position(1), Vec3(2, 2, 0));
        auto* v = plank->getComponent<LineRenderer>();
        ASSERT_EQ(v->positionCount(), 3);
        // This rope is a V: it runs from one child of the plank up to the knob and down to the
        // other child, so both ends follow the plank as it tilts.
        EXPECT_EQ(v->position(0), plank->child(0)->position());
        EXPECT_EQ(v->position(1), Vec3(-2, 1.5f, 0));
        EXPECT_EQ(v->position(2), plank->child(1)->position());
        auto* rope = pendulum->getComponent<LineRenderer>();
        EXPECT_EQ(rope->position(0), pendulum->position());
        EXPECT_EQ(rope->position(1), Vec3(0, -1.5f, 0));
    }
    // Counted again after 1.6 s of running, so a rope that placed a new knob with its updates
    // would show here.
    EXPECT_EQ(knobs().size(), 3u) << "each knob is placed once";
    EXPECT_GT(std::abs(pendulum->position().x), 0.1f) << "it did swing";
}

} // namespace
} // namespace pf::test
