// Every level of the build list is won cleanly by its recorded solution, and none by doing nothing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/LevelPlay.h"
#include "app/LevelPlay.h"
#include "core/FingerArea.h"
#include "core/PlayerController1New.h"
#include "core/Vocabulary.h"
#include "engine/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanisms/LaserCollision.h"
#include "mechanisms/MagnetSpriteChange.h"
#include "mechanisms/MovingSpeed.h"
#include "mechanisms/TriangleRotator.h"
#include "app/Startup.h"
#include "engine/audio/AudioSystem.h"
#include "tests/TestGame.h"
#include "tools/LevelSolver.h"

namespace pf::test {
namespace {

/// The scenes of the build list that are menus; every other scene is a level and needs a solution.
const std::set<std::string> kMenus = {"Loading", "GamePlay",  "MainMenu", "LevelSelection", "Demo",
                                      "FlipMenu", "LevelMenu", "Bonus"};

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
                EXPECT_TRUE(fingerArea().contains(e.world - view)) << GetParam() << ": line " << e.line << " ends off the area";
            }
    }
    LevelOutcome out = playLevel(*l.game, script, 60);
    EXPECT_TRUE(out.won) << GetParam() << ": " << out.pinsLeft << " pins left after " << out.seconds << " s";
    EXPECT_FALSE(out.lost);
    EXPECT_TRUE(l.errors.empty()) << GetParam() << ": " << l.errors.front();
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

/// Shot balls (not the one waiting on the slingshot).
std::vector<GameObject*> flyingBalls(Game& g) {
    std::vector<GameObject*> out;
    for (GameObject* o : g.findAllWithTag(vocab::kPlayer))
        if (auto* pc = o->getComponent<PlayerController1New>(); pc && pc->freeBallCheck) out.push_back(o);
    return out;
}

/// A ball passes where a blinking beam shines, while it is dark.
bool throughADarkBeam(Game& g) {
    bool through = false;
    g.forEachObject([&](GameObject& beam) {
        if (through || !beam.getComponent<LaserCollision>() || beam.activeInHierarchy()) return;
        auto* box = beam.getComponent<BoxCollider2D>();
        for (GameObject* ball : flyingBalls(g)) {
            Vec3 local = beam.inverseTransformPoint(ball->position());
            float r = ball->getComponent<CircleCollider2D>()->radius();
            through = through || (std::abs(local.x) <= box->size().x / 2 + r && std::abs(local.y) <= box->size().y / 2 + r);
        }
    });
    return through;
}

/// A ball comes close enough for a magnet to light up (and pull it).
bool pastALitMagnet(Game& g) {
    for (MagnetSpriteChange* m : g.findObjectsOfType<MagnetSpriteChange>())
        if (auto* sprite = m->gameObject().getComponentInParent<SpriteRenderer>(); sprite && sprite->picture == m->on)
            return true;
    return false;
}

/// A ball lands on a lift (and is carried or kicked by it).
bool onALift(Game& g) {
    for (MovingSpeed* lift : g.findObjectsOfType<MovingSpeed>()) {
        GameObject& o = lift->gameObject();
        auto* box = o.getComponent<BoxCollider2D>();
        for (GameObject* ball : flyingBalls(g)) {
            Vec3 local = o.inverseTransformPoint(ball->position());
            float r = ball->getComponent<CircleCollider2D>()->radius() + 0.05f;
            if (std::abs(local.x) <= box->size().x / 2 + r && std::abs(local.y) <= box->size().y / 2 + r) return true;
        }
    }
    return false;
}

/// A ball crosses the circle a spinner sweeps.
bool throughASpinner(Game& g) {
    for (TriangleRotator* spinner : g.findObjectsOfType<TriangleRotator>()) {
        GameObject& o = spinner->gameObject();
        float reach = o.getComponent<BoxCollider2D>()->size().x / 2;
        for (GameObject* ball : flyingBalls(g))
            if (distance(ball->position().xy(), o.position().xy()) < reach) return true;
    }
    return false;
}

/// A level that teaches one mechanism: the behaviour it is built around, and what shows that the winning
/// replay goes through it: a clip it plays ("" when using it makes no sound), or a look at the level in
/// every frame.
struct Teaching {
    const char* level;
    const char* mechanism;
    const char* heard;
    bool (*through)(Game&) = nullptr;
};

class TeachingLevels : public ::testing::TestWithParam<Teaching> {};

TEST_P(TeachingLevels, TheWinningReplayGoesThroughTheMechanismCleanly) {
    const Teaching& k = GetParam();
    auto g = makeGame(1, gameAssets());
    std::vector<std::string> errors;
    g->setErrorSink([&](const std::string& m) { errors.push_back(m); });
    startGame(*g, k.level);
    int found = 0;
    g->forEachObject([&](GameObject& o) {
        for (auto& c : o.components())
            found += c->typeInfo() && c->typeInfo()->name == k.mechanism;
    });
    EXPECT_GT(found, 0) << "level " << k.level << " has no " << k.mechanism;
    InputScript script = InputScript::load(solutionFile(k.level));
    for (const InputEvent& e : script.events()) {
        if (e.kind == InputEvent::Kind::Press || e.kind == InputEvent::Kind::Move) {
            EXPECT_TRUE(pullEndsOnScreen(e.world, Vec2{})) << "a finger could not follow the line " << e.line;
        }
    }
    InputScriptPlayer player(script);
    bool won = false, through = !k.through;
    for (int i = 0; i < 60 * 60 && !won; ++i) {
        player.apply(*g, i / 60.0);
        g->frame(1 / 60.0f);
        won = g->log().contains("YouWin!");
        through = through || k.through(*g);
    }
    EXPECT_TRUE(won);
    EXPECT_TRUE(through) << "the winning shots never go through the " << k.mechanism;
    if (*k.heard) {
        auto played = g->audio().played();
        EXPECT_NE(std::find(played.begin(), played.end(), k.heard), played.end())
            << "no \"" << k.heard << "\" on the way";
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, TeachingLevels,
    ::testing::Values(Teaching{"6", "Bomb", ""}, Teaching{"7", "Bubble", "pop"}, Teaching{"8", "Cannon", "cannon"},
                      Teaching{"9", "Laser", "", throughADarkBeam},
                      Teaching{"10", "MagnetSpriteChange", "", pastALitMagnet},
                      Teaching{"11", "Teleport", ""}, Teaching{"12", "ButtonLvl4", "click"},
                      Teaching{"13", "Flipper", "flip"}, Teaching{"14", "Bounce", "bounce"},
                      Teaching{"15", "ButtonLvl4", "click"}, Teaching{"16", "MovingPlatform", ""},
                      Teaching{"17", "MovingSpeed", "", onALift}, Teaching{"18", "MovingPlatform1", ""},
                      Teaching{"19", "TriangleRotator", "", throughASpinner}, Teaching{"20", "DistanceJointLineRender", ""}),
    [](const auto& info) { return "Level" + std::string(info.param.level) + info.param.mechanism; });

} // namespace
} // namespace pf::test
