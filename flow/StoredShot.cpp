#include "flow/StoredShot.h"

#include <algorithm>
#include <filesystem>

#include "core/PlayerController1New.h"
#include "core/TrajectoryNew2.h"
#include "core/Vocabulary.h"
#include "engine/Game.h"
#include "engine/InputScript.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "launchers/PlayerController.h"

namespace pf {

std::optional<StoredPull> firstStoredPull(Game& game, const std::string& scene) {
    std::string file = scene;
    std::replace(file.begin(), file.end(), ' ', '-');
    const auto path = std::filesystem::path(game.options().assetsDir) / "solutions" / (file + ".txt");
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    InputScript script;
    try {
        script = InputScript::load(path.string());
    } catch (const std::exception& e) {
        game.reportError(e.what());
        return std::nullopt;
    }
    std::optional<Vec2> press, last;
    for (const InputEvent& e : script.events()) {
        if (e.kind == InputEvent::Kind::Press && !press)
            press = last = e.world;
        else if (e.kind == InputEvent::Kind::Move && press)
            last = e.world;
        else if (e.kind == InputEvent::Kind::Release && press)
            return StoredPull{*press, *last};
    }
    return std::nullopt;
}

GameObject* slingshotBall(Game& game) {
    auto onSlingshot = [](GameObject* o) {
        return o && o->activeInHierarchy() &&
               (o->getComponent<PlayerController1New>() || o->getComponent<PlayerController>());
    };
    // The next ball is made only once the last one is spent, so the first one found is the one in play;
    // only the earlier slingshot leaves spent balls lying about (without their slingshot behaviour).
    GameObject* first = game.findWithTag(vocab::kPlayer);
    if (!first) return nullptr;
    if (onSlingshot(first)) return first;
    for (GameObject* o : game.findAllWithTag(vocab::kPlayer))
        if (onSlingshot(o)) return o;
    return nullptr;
}

Vec2 slingshotRest(GameObject& ball) {
    if (auto* trajectory = ball.getComponent<TrajectoryNew2>()) return trajectory->initialPos;
    if (auto* pc = ball.getComponent<PlayerController>()) return pc->initialPos;
    return ball.position().xy();
}

bool slingshotShot(GameObject& ball) {
    if (auto* trajectory = ball.getComponent<TrajectoryNew2>()) return trajectory->isBallThrown;
    // The earlier slingshot keeps no thrown flag: a shot ball carries its free-ball watch.
    if (auto* pc = ball.getComponent<PlayerController>()) return pc->isPressed || pc->freeBallCheck;
    return true;
}

namespace {

/// The earlier slingshot: held within its reach of the prongs' middle, aimed along the line from the
/// ball to the finger mirrored through the world origin.
std::vector<Vec2> earlierAimLine(const PlayerController& pc, Vec2 release, int points) {
    Vec2 held = release - pc.midPos;
    if (held.magnitude() > pc.maxStretch) held = held.normalized() * pc.maxStretch;
    const Vec2 start = pc.midPos + held;
    const Vec2 end = release * -1.0f;
    std::vector<Vec2> out;
    for (int i = 0; i < points; ++i)
        out.push_back(lerp(start, end, static_cast<float>(i) / static_cast<float>(points - 1)));
    return out;
}

} // namespace

std::vector<Vec2> launchPath(Game& game, GameObject& ball, Vec2 release, float seconds, int points) {
    std::vector<Vec2> out;
    if (points < 2) return out;
    if (auto* earlier = ball.getComponent<PlayerController>())
        return earlierAimLine(*earlier, release, points);
    auto* pc = ball.getComponent<PlayerController1New>();
    auto* trajectory = ball.getComponent<TrajectoryNew2>();
    auto* rb = ball.getComponent<Rigidbody2D>();
    if (!pc || !trajectory || !rb) return out;
    // The ball follows the finger within the slingshot's reach; the launch mirrors the finger's pull.
    const Vec2 rest = trajectory->initialPos;
    Vec2 held = release - rest;
    if (held.magnitude() > pc->maxStretch) held = held.normalized() * pc->maxStretch;
    Vec2 offset = rest - release;
    if (offset.magnitude() > trajectory->maxStretch) offset = offset.normalized() * trajectory->maxStretch;
    const Vec2 start = rest + held;
    const Vec2 v = trajectory->GetForceFrom(rest, rest + offset) / rb->mass();
    const Vec2 g = game.physics().gravity();
    for (int i = 0; i < points; ++i) {
        const float t = seconds * static_cast<float>(i) / static_cast<float>(points - 1);
        out.push_back(start + v * t + g * (0.5f * t * t));
    }
    return out;
}

} // namespace pf
