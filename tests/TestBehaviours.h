#pragma once
// Small behaviours that only the tests use: they write what happens to them into the debug log.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Game.h"

namespace pf::test {

/// Logs every moment it gets as "<label> <moment>".
class Probe : public Behaviour {
public:
    std::string label = "probe";
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void fixedUpdate() override { note("fixed"); }
    void onDestroy() override { note("destroy"); }
    void Ping() { note("ping"); }
    void note(const std::string& what) { game().log().write(label + " " + what); }
};

/// Runs a routine that logs each of its steps.
class Stepper : public Behaviour {
public:
    float delay = 1.0f;
    int steps = 3;
    bool selfDestruct = false;
    void update() override {
        if (!selfDestruct) return;
        selfDestruct = false;
        run();
        game().destroy(gameObject());
        if (game().find(gameObject().name()) == &gameObject()) game().log().write("still here");
    }
    Routine run() {
        for (int i = 0; i < steps; ++i) {
            game().log().write("step " + std::to_string(i));
            co_await wait(delay);
        }
        game().log().write("done");
    }
};

/// Keeps one live instance across scene loads; a later copy destroys its own object.
class Keeper : public Behaviour {
public:
    void awake() override {
        if (game().instance<Keeper>() && game().instance<Keeper>() != this) {
            game().destroy(gameObject());
            return;
        }
        game().setInstance(this);
        game().dontDestroyOnLoad(gameObject());
    }
};

/// A behaviour with a field of every kind the loader knows.
class FieldBag : public Behaviour {
public:
    float number = 0;
    int count = 0;
    bool flag = false;
    std::string text;
    Vec2 v2{};
    Vec3 v3{};
    Color colour = Color::white();
    Ref<GameObject> target;
    Ref<Probe> probe;
    TemplateRef spawn;
    PictureRef picture;
    SoundRef sound;
    std::vector<float> list;
};

void registerTestBehaviours(Registry& r);

} // namespace pf::test
