// Every level of the build list is won cleanly by its recorded solution, and none by doing nothing; a
// level that teaches a mechanism is won by going through it.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/LevelPlay.h"
#include "app/Startup.h"
#include "core/FingerArea.h"
#include "core/Pins.h"
#include "core/PlayerController1New.h"
#include "engine/Camera.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "tests/TestGame.h"
#include "tools/LevelMeasure.h"
#include "tools/LevelSolver.h"

namespace pf::test {
namespace {

/// The scenes of the build list that are menus; every other scene is a level and needs a solution.
const std::set<std::string> kMenus = {"Loading", "GamePlay", "MainMenu",  "LevelSelection",
                                      "Demo",    "FlipMenu", "LevelMenu", "Bonus"};

std::vector<std::string> levelScenes() {
    std::ifstream in(gameAssets() + "/build.json");
    const nlohmann::json list = nlohmann::json::parse(in);
    std::vector<std::string> levels;
    for (const auto& s : list.at("scenes"))
        if (!kMenus.count(s.get<std::string>())) levels.push_back(s.get<std::string>());
    return levels;
}

std::string solutionFile(std::string scene) {
    std::replace(scene.begin(), scene.end(), ' ', '-');
    return gameAssets() + "/solutions/" + scene + ".txt";
}

std::string testName(const std::string& scene) {
    if (std::all_of(scene.begin(), scene.end(), ::isdigit)) return "Level" + scene;
    std::string n = scene;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

/// A level started as the player reaches it, with every error line it prints kept.
struct Level {
    std::unique_ptr<Game> game = makeGame(1, gameAssets());
    std::vector<std::string> errors;
    explicit Level(const std::string& scene) {
        game->setErrorSink([this](const std::string& m) { errors.push_back(m); });
        startGame(*game, scene);
    }
};

class Solutions : public ::testing::TestWithParam<std::string> {};

TEST_P(Solutions, TheRecordedSolutionWinsTheLevelWithoutAnError) {
    const std::string file = solutionFile(GetParam());
    ASSERT_TRUE(std::filesystem::is_regular_file(file))
        << "scene \"" << GetParam() << "\" has no solution " << file;
    Level l(GetParam());
    const InputScript script = InputScript::load(file);
    if (l.game->findObjectOfType<PlayerController1New>()) {
        // A finger pulling the slingshot ball stays on the screen, above the banner.
        Camera* cam = l.game->mainCamera();
        const Vec2 view = cam ? cam->gameObject().position().xy() : Vec2{};
        for (const InputEvent& e : script.events())
            if (e.kind == InputEvent::Kind::Press || e.kind == InputEvent::Kind::Move) {
                EXPECT_TRUE(fingerArea().contains(e.world - view))
                    << GetParam() << ": line " << e.line << " ends off the area";
            }
    }
    LevelOutcome out = playLevel(*l.game, script, 60);
    EXPECT_TRUE(out.won) << GetParam() << ": " << out.pinsLeft << " pins left after " << out.seconds << " s";
    EXPECT_FALSE(out.lost);
    EXPECT_TRUE(l.errors.empty()) << GetParam() << ": " << l.errors.front();
}

TEST_P(Solutions, TheRecordedSolutionEarnsTheStarsAndShotsItsFirstLineStates) {
    std::ifstream in(solutionFile(GetParam()));
    std::stringstream text;
    text << in.rdbuf();
    const int stars = recordedStars(text.str());
    if (stars < 0) GTEST_SKIP() << "no stars recorded (a bonus scene or a ball-flip level)";
    MeasureOptions o;
    o.assetsDir = gameAssets();
    const Replay rep = replaySolution(registry(), o, GetParam(), text.str());
    EXPECT_TRUE(rep.won);
    EXPECT_EQ(rep.stars, stars) << GetParam();
    EXPECT_EQ(rep.shots, recordedShots(text.str())) << GetParam() << ": the shots counted up to the last tin's fall";
}

TEST_P(Solutions, DoingNothingDoesNotWin) {
    Level l(GetParam());
    LevelOutcome out = playLevel(*l.game, InputScript{}, 20);
    EXPECT_FALSE(out.won) << GetParam();
    EXPECT_TRUE(l.errors.empty()) << GetParam() << ": " << l.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Levels, Solutions, ::testing::ValuesIn(levelScenes()),
                         [](const auto& info) { return testName(info.param); });

/// The flip menu's levels and the numbered levels that share their layouts.
std::vector<std::string> flipLevelScenes() {
    std::vector<std::string> out;
    for (const std::string& s : levelScenes()) {
        int n = std::atoi(s.c_str());
        if (s.rfind("Level ", 0) == 0 || (n >= 256 && n <= 306)) out.push_back(s);
    }
    return out;
}

class FlipSolutions : public ::testing::TestWithParam<std::string> {};

TEST_P(FlipSolutions, TheTapOnTheBallAloneDoesNotPass) {
    // The solution's last press is the tap on the ball; without the drags and turns before it the ball
    // must miss.
    InputScript solution = InputScript::load(solutionFile(GetParam()));
    const auto& events = solution.events();
    auto tap = std::find_if(events.rbegin(), events.rend(),
                            [](auto& e) { return e.kind == InputEvent::Kind::Press; });
    ASSERT_NE(tap, events.rend()) << "a flip solution ends with the tap on the ball";
    std::string text;
    for (auto it = tap.base() - 1; it != events.end(); ++it) {
        if (it->kind == InputEvent::Kind::Press)
            text += fmt::format("{:.4f} press {:.4f} {:.4f}\n", it->time, it->world.x, it->world.y);
        if (it->kind == InputEvent::Kind::Release) text += fmt::format("{:.4f} release\n", it->time);
    }
    Level l(GetParam());
    LevelOutcome out = playLevel(*l.game, InputScript::parse(text, GetParam() + " (tap only)"), 20);
    EXPECT_FALSE(out.won) << GetParam() << " passes with the tap on the ball alone";
    EXPECT_GT(events.size(), 2u) << "something is moved or turned first";
}

INSTANTIATE_TEST_SUITE_P(Levels, FlipSolutions, ::testing::ValuesIn(flipLevelScenes()),
                         [](const auto& info) { return testName(info.param); });

/// Who has to meet the mechanism in a winning replay.
enum class Meets { Ball, Pin };

/// One place a part's shape took during the replay, in the world.
struct Place {
    Vec2 at;
    float angle = 0; ///< degrees
    Vec2 scale{1, 1};
    Vec2 offset;
    Vec2 half; ///< a box's half size, when `radius` is 0
    float radius = 0;
    bool operator==(const Place&) const = default;
};

/// Watches a level as it plays for a ball or a pin meeting `part` (an object of that name, or anything
/// under one, that is no pin): a contact or an entered trigger, or the ball's centre going where the part
/// is, was or will be in the replay (a switched-off beam, a door that has moved away). With `nearBy`,
/// the ball's edge coming within that distance of it is enough.
class MechanismWatch : public Behaviour {
  public:
    std::string part;
    Meets who = Meets::Ball;
    float nearBy = 0;

    void lateUpdate() override;
    void meeting(bool byBall, const GameObject& other) {
        if ((byBall ? who == Meets::Ball : who == Meets::Pin) && isPart(other)) touched_ = true;
    }
    [[nodiscard]] bool met() const;

  private:
    bool isPart(const GameObject& o) const {
        if (o.getComponent<Pins>() || o.getComponent<PlayerController1New>()) return false;
        for (const GameObject* a = &o; a; a = a->parent())
            if (a->name() == part) return true;
        return false;
    }
    bool touched_ = false;
    std::vector<Vec2> centres_;
    float ballRadius_ = 0;
    std::map<uint64_t, std::vector<Place>> places_; ///< by collider, each place once in a row
};

/// On every ball and pin: tells the watch what they touch and enter.
class MeetingEar : public Behaviour {
  public:
    Ref<MechanismWatch> watch;
    bool ball = false;
    void onCollisionEnter(const Collision2D& c) override {
        if (c.gameObject && watch) watch->meeting(ball, *c.gameObject);
    }
    void onTriggerEnter(Collider2D& other) override {
        if (watch) watch->meeting(ball, other.gameObject());
    }
};

void MechanismWatch::lateUpdate() {
    game().forEachObject([&](GameObject& o) {
        auto* pc = o.getComponent<PlayerController1New>();
        bool ball = pc != nullptr;
        if ((ball || o.getComponent<Pins>()) && !o.getComponent<MeetingEar>()) {
            auto& ear = o.addComponent<MeetingEar>();
            ear.watch = this;
            ear.ball = ball;
        }
        if (ball && pc->freeBallCheck && !o.pendingDestroy()) { // a ball shot
            centres_.push_back(o.position().xy());
            if (auto* circle = o.getComponent<CircleCollider2D>())
                ballRadius_ = circle->radius() * o.lossyScale().x;
        }
        if (!isPart(o)) return;
        for (auto* c : o.getComponents<Collider2D>()) {
            Place p{o.position().xy(), o.eulerAngles().z, o.lossyScale().xy(), c->offset(), {}, 0};
            if (auto* circle = dynamic_cast<CircleCollider2D*>(c))
                p.radius = circle->radius();
            else if (auto* box = dynamic_cast<BoxCollider2D*>(c))
                p.half = box->size() * 0.5f;
            else if (auto* capsule = dynamic_cast<CapsuleCollider2D*>(c))
                p.half = capsule->size() * 0.5f;
            else
                continue;
            auto& seen = places_[c->id()];
            if (seen.empty() || !(seen.back() == p)) seen.push_back(p);
        }
    });
}

bool MechanismWatch::met() const {
    if (touched_) return true;
    if (who == Meets::Pin) return false;
    const float reach = nearBy > 0 ? ballRadius_ + nearBy : 0;
    for (const auto& [id, places] : places_) {
        for (const Place& p : places) {
            float s = std::max(1e-6f, std::min(std::abs(p.scale.x), std::abs(p.scale.y)));
            float a = -p.angle * kDeg2Rad;
            for (Vec2 c : centres_) {
                Vec2 d = c - p.at;
                Vec2 q =
                    Vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)) / s -
                    p.offset;
                float r = reach / s;
                if (p.radius > 0 ? q.magnitude() <= p.radius + r
                                 : std::abs(q.x) <= p.half.x + r && std::abs(q.y) <= p.half.y + r)
                    return true;
            }
        }
    }
    return false;
}

/// A level that teaches one mechanism: the behaviour it is built around, the part of it that the
/// winning replay has to meet and who meets it (or how close the ball passes it), and a clip that only
/// going through it plays ("" when it makes no sound).
struct Teaching {
    const char* level;
    const char* mechanism;
    const char* part;
    Meets who;
    const char* heard = "";
    float nearBy = 0;
};

void PrintTo(const Teaching& t, std::ostream* os) {
    *os << "level " << t.level << ", " << t.part;
}

class TeachingLevels : public ::testing::TestWithParam<Teaching> {};

TEST_P(TeachingLevels, TheWinningReplayGoesThroughTheMechanismCleanly) {
    const Teaching& k = GetParam();
    Level l(k.level);
    Game& g = *l.game;
    int found = 0;
    g.forEachObject([&](GameObject& o) {
        for (auto& c : o.components())
            found += c->typeInfo() && c->typeInfo()->name == k.mechanism;
    });
    EXPECT_GT(found, 0) << "level " << k.level << " has no " << k.mechanism;
    auto& watch = g.createObject("Mechanism Watch").addComponent<MechanismWatch>();
    watch.part = k.part;
    watch.who = k.who;
    watch.nearBy = k.nearBy;
    InputScript script = InputScript::load(solutionFile(k.level));
    for (const InputEvent& e : script.events()) {
        if (e.kind == InputEvent::Kind::Press || e.kind == InputEvent::Kind::Move) {
            EXPECT_TRUE(pullEndsOnScreen(e.world, Vec2{})) << "a finger could not follow the line " << e.line;
        }
    }
    LevelOutcome out = playLevel(g, script, 60);
    EXPECT_TRUE(out.won);
    EXPECT_TRUE(watch.met()) << "the winning replay never brings "
                             << (k.who == Meets::Pin ? "a pin" : "the ball") << " to the " << k.part;
    if (*k.heard) {
        auto played = g.audio().played();
        EXPECT_NE(std::find(played.begin(), played.end(), k.heard), played.end())
            << "no \"" << k.heard << "\" on the way";
    }
    EXPECT_TRUE(l.errors.empty()) << l.errors.front();
}

// A bomb is gone through by passing it close: touching it loses the level.
INSTANTIATE_TEST_SUITE_P(
    Levels, TeachingLevels,
    ::testing::Values(Teaching{"6", "Bomb", "Bomb", Meets::Ball, "", 1.0f},
                      Teaching{"7", "Bubble", "Bubble", Meets::Ball, "pop"},
                      Teaching{"8", "Cannon", "Cannon Ball", Meets::Pin, "cannon"},
                      Teaching{"9", "Laser", "Beam", Meets::Ball},
                      Teaching{"10", "MagnetSpriteChange", "Detection Zone", Meets::Ball},
                      Teaching{"11", "Teleport", "Teleport", Meets::Ball},
                      Teaching{"12", "ButtonLvl4", "Switch", Meets::Ball, "click"},
                      Teaching{"13", "Flipper", "Paddle", Meets::Ball, "flip"},
                      Teaching{"14", "Bounce", "Bouncer", Meets::Ball, "bounce"},
                      Teaching{"15", "ButtonLvl4", "Wind", Meets::Ball, "click"},
                      Teaching{"16", "MovingPlatform", "Platform", Meets::Ball},
                      Teaching{"17", "MovingSpeed", "Lift", Meets::Ball},
                      Teaching{"18", "MovingPlatform1", "Door", Meets::Ball},
                      Teaching{"19", "TriangleRotator", "Spinner", Meets::Ball},
                      Teaching{"20", "DistanceJointLineRender", "Plank", Meets::Ball}),
    [](const auto& info) { return "Level" + std::string(info.param.level) + info.param.mechanism; });

} // namespace
} // namespace pf::test
