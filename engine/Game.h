#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Routine.h"
#include "engine/SettingsStore.h"

namespace pf {

class AssetCache;
class AudioSystem;
class AdSdk;
class Camera;
class Physics2D;
class Platform;

struct GameOptions {
    std::string assetsDir = PINFALL_DEFAULT_ASSETS;
    /// Scenes, templates, pictures, sounds and animations already read, shared with other games of the
    /// process (the solver's threads, a restarted game); made over the same registry and `assetsDir`.
    /// Empty: the game reads its own.
    std::shared_ptr<AssetCache> assets;
    /// Saved settings file; ":memory:" keeps them in memory (tests).
    std::string settingsPath = ":memory:";
    /// The app's persistent data folder (ads.json, platform.json, shared screenshots); empty: a private
    /// temporary folder that goes away with the game.
    std::string dataDir;
    uint64_t seed = 1;
    /// The ad stand-in has no fill at all: the game's ad calls are made as ever, nothing shows.
    bool noAds = false;
    int screenWidth = 540;
    int screenHeight = 960;
};

/// Game clocks. Game time is scaled by the game speed; unscaled time is wall frame time.
struct GameTime {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double sceneTime = 0;
    float fixedDeltaTime = 1.0f / 60.0f;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

/// A scene load requested in the background; it becomes the active scene only once
/// allowSceneActivation is set (it is by default).
struct AsyncSceneLoad {
    std::string sceneName;
    bool allowSceneActivation = true;
    [[nodiscard]] bool isDone() const { return done; }
    /// 0.9 while waiting for activation, 1 once done.
    [[nodiscard]] float progress() const { return done ? 1.0f : (prepared ? 0.9f : 0.0f); }
    bool prepared = false;
    bool done = false;
};

/// Something that can take pointer presses before the world does (UI canvases).
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    /// Returns true when the press is taken; the world then gets no press notice.
    virtual bool pointerPressed(Vec2 screen) = 0;
    virtual void pointerMoved(Vec2 /*screen*/) {}
    virtual void pointerReleased(Vec2 /*screen*/) {}
    [[nodiscard]] virtual int pointerOrder() const { return 0; }
};

/// Draws a frame (window or off-screen); set by the drawing layer when there is something to draw on.
class FrameDrawer {
public:
    virtual ~FrameDrawer() = default;
    virtual void drawFrame(Game& game) = 0;
    /// A scene has just been loaded (its objects built, none started): time to get ready to draw it.
    virtual void sceneLoaded(Game&) {}
    /// Writes the frame just drawn as a PNG; returns an error message or "".
    virtual std::string capture(const std::string& pngPath) = 0;
};

/// One running game: scenes, objects, physics, clocks, random source, saved settings, log and the
/// single-instance fields of the behaviours. Nothing of it lives in statics, so many games can run
/// at once (one per thread) and every test can build a fresh one.
class Game {
public:
    Game(const Registry& registry, GameOptions options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    [[nodiscard]] const Registry& registry() const { return registry_; }
    [[nodiscard]] const GameOptions& options() const { return options_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    SettingsStore& settings() { return *settings_; }
    Input& input() { return input_; }
    Physics2D& physics() { return *physics_; }
    /// The stand-ins for the phone's services (ads, share dialog, browser, data folder); made on first use.
    Platform& platform();
    [[nodiscard]] bool hasPlatform() const { return platform_ != nullptr; }
    /// The ad SDK stand-in, made on first use; its events arrive on its own thread.
    AdSdk& ads();
    /// Sound: what plays and for how long (silent until a device is opened).
    AudioSystem& audio() { return *audio_; }
    [[nodiscard]] const GameTime& time() const { return time_; }
    [[nodiscard]] float deltaTime() const { return time_.deltaTime; }
    [[nodiscard]] float timeScale() const { return time_.timeScale; }
    void setTimeScale(float s);
    [[nodiscard]] double sceneTime() const { return time_.sceneTime; }
    [[nodiscard]] uint64_t frameCount() const { return time_.frameCount; }
    /// How far the frame's game time has gone into the next physics step, 0 to 1.
    [[nodiscard]] float fixedStepFraction() const {
        return static_cast<float>(std::clamp(fixedAccumulator_ / time_.fixedDeltaTime, 0.0, 1.0));
    }
    /// Behaviour errors (missing references and the like) go here; standard error by default.
    void setErrorSink(std::function<void(const std::string&)> sink) { errorSink_ = std::move(sink); }
    void reportError(const std::string& message);

    // Screen and camera.
    [[nodiscard]] int screenWidth() const { return screenWidth_; }
    [[nodiscard]] int screenHeight() const { return screenHeight_; }
    void setScreenSize(int w, int h);
    [[nodiscard]] Camera* mainCamera();
    /// The pointer in world coordinates through the main camera.
    [[nodiscard]] Vec2 pointerWorld();
    [[nodiscard]] Vec2 screenToWorld(Vec2 screen);
    [[nodiscard]] Vec2 worldToScreen(Vec3 world);
    [[nodiscard]] Vec3 gravity3d() const { return gravity3d_; }
    void setGravity3d(Vec3 g) { gravity3d_ = g; }

    // The frame.
    /// Runs one frame of `dt` seconds of unscaled time.
    void frame(float dt);
    void setDrawer(FrameDrawer* d) { drawer_ = d; }
    [[nodiscard]] FrameDrawer* drawer() const { return drawer_; }
    /// Draws only the frames in which a screen capture is asked for, when no drawer is set (headless).
    void setCaptureDrawer(FrameDrawer* d) { captureDrawer_ = d; }
    /// Writes the current frame as a PNG at the end of this frame. The file appears under its name
    /// only once it is whole (it is written under a passing name first).
    void requestScreenCapture(std::string pngPath);
    void quit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }

    // Objects.
    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
    /// Clones a template at its authored pose (under `parent` if given, keeping the world pose).
    GameObject* instantiate(const TemplateRef& t, GameObject* parent = nullptr);
    /// Clones a template at a world position and Euler rotation.
    GameObject* instantiate(const TemplateRef& t, Vec3 position, Vec3 euler, GameObject* parent = nullptr);
    /// Clones a live object as it was authored, at a world pose. References inside the original's
    /// tree point into the clone; references to other objects stay with those objects. Objects made
    /// by code (not from a file) cannot be cloned: throws MissingReference.
    GameObject* instantiate(GameObject& original, Vec3 position, Vec3 euler, GameObject* parent = nullptr);
    /// Destroys the object (and its children) at the end of this frame, or `delay` seconds later.
    void destroy(GameObject& o, float delay = 0);
    /// Removes one component at the end of this frame.
    void destroy(Component& c);
    /// Keeps a root object (and its children) alive through scene loads.
    void dontDestroyOnLoad(GameObject& o);
    [[nodiscard]] const std::vector<GameObject*>& roots() const { return roots_; }
    [[nodiscard]] size_t objectCount() const { return objects_.size(); }

    // Lookups.
    [[nodiscard]] GameObject* findWithTag(const std::string& tag);
    [[nodiscard]] std::vector<GameObject*> findAllWithTag(const std::string& tag);
    [[nodiscard]] GameObject* find(const std::string& name);
    /// The T on the first object with the tag; null when there is no such object or it has no T.
    template <class T>
    [[nodiscard]] T* findComponentWithTag(const std::string& tag) {
        GameObject* o = findWithTag(tag);
        return o ? o->getComponent<T>() : nullptr;
    }
    /// First behaviour (or component) of class T on an active object, in hierarchy order.
    template <class T>
    [[nodiscard]] T* findObjectOfType();
    template <class T>
    [[nodiscard]] std::vector<T*> findObjectsOfType();
    /// Calls f on every object in hierarchy order (parents before children).
    void forEachObject(const std::function<void(GameObject&)>& f, bool includeInactive = true);

    // Single instances that survive scene loads.
    template <class T>
    [[nodiscard]] T* instance() {
        auto it = instances_.find(typeid(T));
        return it == instances_.end() ? nullptr : static_cast<T*>(resolveLive(this, it->second));
    }
    template <class T>
    void setInstance(T* p) {
        if (p) instances_[typeid(T)] = p->id();
        else instances_.erase(typeid(T));
    }

    // Scenes.
    /// Reads assets/build.json; the scene names in build order.
    void loadBuildList();
    void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    [[nodiscard]] const std::vector<std::string>& buildList() const { return buildList_; }
    [[nodiscard]] int buildIndexOf(const std::string& scene) const;
    [[nodiscard]] const std::string& activeSceneName() const { return sceneName_; }
    [[nodiscard]] int activeSceneIndex() const { return sceneIndex_; }
    /// Loads at the end of the current frame (after the handler that asked).
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(const std::string& name);
    /// Loads a scene at once, outside the frame (used to start a game). Throws LoadError.
    void loadSceneNow(const std::string& name);
    /// Loads a scene file at once; for scenes outside the build list.
    void loadSceneFileNow(const std::string& path);
    /// Instantiates a scene file's objects into the current scene (used to bring in survivors).
    void addSceneFileObjects(const std::string& path);
    [[nodiscard]] const Template& loadTemplate(const std::string& name);
    /// Everything read from the assets folder (shared with other games when the options said so).
    [[nodiscard]] AssetCache& assets() { return *assets_; }

    // Pointer targets (UI).
    void addPointerTarget(PointerTarget* t);
    void removePointerTarget(PointerTarget* t);
    /// Whether the latest press of the pointer went to a pointer target (a UI button, a notice) rather
    /// than to the game; it stays so until the next press, its release included.
    [[nodiscard]] bool pressTakenByUi() const { return pressTakenByUi_; }

    /// A per-game store of an engine part's shared data (decoded pictures, fonts, clips), made on first use.
    template <class T>
    T& cache() {
        auto& p = caches_[typeid(T)];
        if (!p) p = std::make_shared<T>();
        return *static_cast<T*>(p.get());
    }

    // Called by behaviours.
    void scheduleInvoke(Behaviour& b, const std::string& op, float delay, float repeat, bool repeating);
    void cancelInvokes(uint64_t owner, const std::string* op);
    [[nodiscard]] bool invoking(uint64_t owner, const std::string& op) const;
    RoutineScheduler& routines() { return routines_; }
    /// Runs a registered operation by name on a component; false when the type has no such operation.
    bool callOperation(Component& c, const std::string& op, const std::string& arg = {});
    /// Runs a handler of game code, ending it quietly (with an error line) on a missing reference.
    template <class F>
    void guarded(const char* what, F&& f);

    // Used by the engine's own parts.
    Object* liveObject(uint64_t id) const;
    uint64_t nextTransformSerial() { return ++transformSerial_; }
    /// The latest serial handed out: unchanged means no transform was written since it was read.
    [[nodiscard]] uint64_t lastTransformSerial() const { return transformSerial_; }
    void componentActiveChanged(Component& c);
    void componentAdded(Component& c);
    void objectActivated(GameObject& o);
    void objectHierarchyChanged(GameObject& o);
    /// An object's place in the hierarchy, its tag or its activity changed: tag lookups look again.
    void treeChanged() { ++treeEpoch_; }
    /// Builds objects from definitions (scene load, template clone); returns the roots made. With
    /// `rootPose` the (single) root is placed there; with `like` ids resolve as around that object.
    struct Pose {
        Vec3 position, euler;
    };
    std::vector<GameObject*> build(const std::vector<const ObjectDef*>& defs, const Pose* rootPose = nullptr,
                                   const GameObject* like = nullptr);

private:
    friend class GameObject;
    friend const uint64_t* liveEpochOf(Game* game);
    struct Invoke {
        uint64_t owner;
        std::string op;
        double at;
        float repeat;
        bool repeating;
        uint64_t frame;
        bool done = false;
    };
    struct PendingDestroy {
        uint64_t id;
        double at;
    };

    void attach(Object& o);
    void runFixedSteps();
    void deliverPointer();
    void runStarts();
    void runInvokes();
    void endOfFrame();
    void destroyNow(GameObject& o);
    void markDestroying(GameObject& o);
    void destroyAll(std::vector<GameObject*> doomed); // by value: destroying changes the lists it may come from
    void removeComponentNow(Component& c);
    void unloadScene();
    /// Drops destroyed objects and removed parts from the game's lists.
    void sweepRemoved();
    void applySceneDef(const SceneDef& def);
    void processSceneRequests();
    void writeCaptures(FrameDrawer* drawer);
    /// Calls f on every started, active behaviour whose class has code for the moment.
    template <class F>
    void forEachBehaviour(uint32_t moment, F&& f);

    const Registry& registry_;
    GameOptions options_;
    std::shared_ptr<AssetCache> assets_; // before everything that holds what it read
    Log log_;
    Random random_;
    std::unique_ptr<SettingsStore> settings_;
    Input input_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<AudioSystem> audio_;
    GameTime time_;
    double fixedAccumulator_ = 0;
    int screenWidth_, screenHeight_;
    Vec3 gravity3d_{0, -9.81f, 0};
    std::function<void(const std::string&)> errorSink_;

    uint64_t nextId_ = 0;
    uint64_t transformSerial_ = 0;
    std::unordered_map<uint64_t, Object*> live_;
    uint64_t liveEpoch_ = 0; // moves on whenever live_ loses an entry; references check their cache by it
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    // What the tag lookups found, until treeEpoch_ moves on: a few tags are asked for every frame, and
    // each look walks the whole hierarchy.
    struct TagLookup {
        std::string tag;
        uint64_t firstEpoch = 0, allEpoch = 0; // 0: not looked for
        GameObject* first = nullptr;
        std::vector<GameObject*> all;
    };
    TagLookup& tagLookup(const std::string& tag);
    std::vector<TagLookup> tagLookups_;
    uint64_t treeEpoch_ = 1;
    std::vector<Behaviour*> behaviours_;    // creation order; nulls compacted at the end of the frame
    uint64_t behavioursVersion_ = 0;        // moves on whenever behaviours_ gains an entry or is compacted
    // For each moment called every frame or step, where in behaviours_ the behaviours with code for it
    // stand, until behaviours_ changes: most behaviours have code for one moment or none.
    struct MomentIndex {
        uint32_t moment;
        uint64_t version;
        std::vector<uint32_t> at;
    };
    MomentIndex momentIndex_[3] = {{moment::kFixedUpdate, ~uint64_t(0), {}},
                                   {moment::kUpdate, ~uint64_t(0), {}},
                                   {moment::kLateUpdate, ~uint64_t(0), {}}};
    std::vector<Component*> tickers_;       // engine parts that advance with time
    std::vector<uint64_t> startQueue_;
    std::vector<Invoke> invokes_;
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<Component*> removeQueue_;
    std::vector<PendingDestroy> destroyDue_, destroyLater_; // endOfFrame's scratch, kept for its room
    std::vector<GameObject*> doomed_;
    std::vector<Component*> removing_;
    bool removedSinceSweep_ = false;
    RoutineScheduler routines_;
    std::map<std::type_index, uint64_t> instances_;
    std::vector<PointerTarget*> pointerTargets_;
    PointerTarget* pointerCapture_ = nullptr;
    bool pressTakenByUi_ = false;
    Ref<GameObject> pressedObject_;

    std::vector<std::string> buildList_;
    std::string sceneName_;
    int sceneIndex_ = -1;
    std::string pendingScene_;
    std::shared_ptr<AsyncSceneLoad> asyncLoad_;

    FrameDrawer* drawer_ = nullptr;
    FrameDrawer* captureDrawer_ = nullptr;
    std::vector<std::string> captureRequests_;
    bool quitRequested_ = false;
    std::map<std::type_index, std::shared_ptr<void>> caches_;
    // Last, so it goes first: the ad SDK's worker is joined before anything its handlers could write to.
    std::unique_ptr<Platform> platform_;
};

template <class T>
T* Game::findObjectOfType() {
    T* found = nullptr;
    std::function<bool(GameObject&)> visit = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return false;
        if (auto* t = o.getComponent<T>()) {
            found = t;
            return true;
        }
        for (auto* c : o.children())
            if (visit(*c)) return true;
        return false;
    };
    for (auto* r : roots_)
        if (visit(*r)) break;
    return found;
}

template <class T>
std::vector<T*> Game::findObjectsOfType() {
    std::vector<T*> out;
    forEachObject(
        [&](GameObject& o) {
            for (auto* t : o.getComponents<T>()) out.push_back(t);
        },
        false);
    return out;
}

template <class F>
void Game::guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const MissingReference& e) {
        reportError(std::string(what) + ": " + e.what());
    } catch (const std::exception& e) {
        reportError(std::string(what) + ": " + e.what());
    }
}

} // namespace pf
