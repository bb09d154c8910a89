/*
 * Runs the game world: it owns the objects, advances time, and calls behaviours, physics, routines
 * and drawing in a fixed order. frame() moves the clocks, does the physics steps, delivers the
 * pointer, updates, runs delayed calls and routines, draws, and then clears up. The live_ map from
 * id to object decides what still exists: queued work mostly holds ids and looks them up again
 * before use. Destruction comes in two stages: objects first leave live_ and null their list
 * slots, and sweepRemoved() frees them later. Scene requests made during a frame are carried out
 * at its end, after destructions.
 */
#include "engine/Game.h"

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/Camera.h"
#include "engine/AssetCache.h"
#include "engine/ObjectWalk.h"
#include "engine/SceneLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Platform.h"

namespace pf {

namespace detail {
// Parks a suspended coroutine with the scheduler, along with its owner's id, so removing the owner
// can end it. The current time and frame go along as the start of the wait.
void suspendRoutine(RoutineHandle h, RoutineWait wait) {
    Game& g = *h.promise().game;
    g.routines().add(h, h.promise().owner, std::move(wait), g.time().time, g.time().frameCount);
}
} // namespace detail

// Rethrows the current exception to learn its type. Reporting it here means a failing routine ends
// alone instead of throwing into the code that resumed it.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        game->reportError(std::string("routine ended: ") + e.what());
    } catch (...) {
        game->reportError("routine ended by an unknown exception");
    }
}

Object* resolveLive(Game* game, uint64_t id) { return game ? game->liveObject(id) : nullptr; }
// The counter behind this pointer goes up whenever ids leave live_, so a holder can compare it to
// see whether an earlier lookup may be out of date. Unlike resolveLive, it needs a non-null game.
const uint64_t* liveEpochOf(Game* game) { return &game->liveEpoch_; }

namespace {

// Makes a private cache unless one is shared through the options. A shared cache must have been
// built on this very registry object, compared by address, and on the same folder spelling;
// otherwise the constructor throws.
std::shared_ptr<AssetCache> assetsFor(const Registry& registry, const GameOptions& o) {
    if (!o.assets) return std::make_shared<AssetCache>(registry, o.assetsDir);
    if (&o.assets->registry() != &registry || o.assets->assetsDir() != o.assetsDir)
        throw std::invalid_argument(fmt::format(
            "the shared assets of {} were read for another registry or folder than {}", o.assets->assetsDir(),
            o.assetsDir));
    return o.assets;
}

} // namespace

// The initializers read one another: assets_ needs registry_ and options_, and the random seed and
// screen size come from options_. Members are initialized in declaration order, so those two must
// be declared first.
Game::Game(const Registry& registry, GameOptions options)
    : registry_(registry), options_(std::move(options)), assets_(assetsFor(registry_, options_)),
      random_(options_.seed), screenWidth_(options_.screenWidth), screenHeight_(options_.screenHeight) {
    errorSink_ = [](const std::string& m) { std::fprintf(stderr, "error: %s\n", m.c_str()); };
    settings_ = std::make_unique<SettingsStore>(options_.settingsPath);
    physics_ = std::make_unique<Physics2D>(*this);
    audio_ = std::make_unique<AudioSystem>(*this);
}

// The order matters: routines go first so none can resume into a dying world, then every object
// gets its removal hooks while physics_ still exists. The objects are freed before physics_.
Game::~Game() {
    routines_.clear();
    destroyAll(roots_);
    objects_.clear();
    physics_.reset();
}

void Game::reportError(const std::string& message) {
    if (errorSink_) errorSink_(message);
}

// Created on first use, so a run that never asks for it has none; frame() checks platform_ for
// that reason.
Platform& Game::platform() {
    if (!platform_) platform_ = std::make_unique<Platform>(*this);
    return *platform_;
}

AdSdk& Game::ads() { return platform().ads(); }

void Game::setTimeScale(float s) { time_.timeScale = std::max(0.0f, s); }

// At least one pixel each way, so the divisions by a size derived from the screen never meet zero.
void Game::setScreenSize(int w, int h) {
    screenWidth_ = std::max(1, w);
    screenHeight_ = std::max(1, h);
}

// A tagged object without a Camera does not end the search: the first camera found is used then.
// Null when there is none, which the two conversions below handle.
Camera* Game::mainCamera() {
    if (GameObject* o = findWithTag("MainCamera"))
        if (auto* c = o->getComponent<Camera>()) return c;
    return findObjectOfType<Camera>();
}

Vec2 Game::pointerWorld() { return screenToWorld(input_.pointerScreen()); }

// Without a camera the view is the default one: centred on the origin, 10 units high.
Vec2 Game::screenToWorld(Vec2 s) {
    if (Camera* cam = mainCamera()) return cam->screenToWorld(s);
    // On an 800 by 600 screen this gives 60 pixels per unit, so pixel x 460 becomes (460 - 400) /
    // 60 = 1. worldToScreen is the exact reverse and must change together with this.
    float ppu = static_cast<float>(screenHeight_) / 10.0f;
    return {(s.x - screenWidth_ * 0.5f) / ppu, (s.y - screenHeight_ * 0.5f) / ppu};
}

Vec2 Game::worldToScreen(Vec3 w) {
    if (Camera* cam = mainCamera()) return cam->worldToScreen(w);
    float ppu = static_cast<float>(screenHeight_) / 10.0f;
    return {w.x * ppu + screenWidth_ * 0.5f, w.y * ppu + screenHeight_ * 0.5f};
}

Object* Game::liveObject(uint64_t id) const {
    auto it = live_.find(id);
    return it == live_.end() ? nullptr : it->second;
}

// Objects and components draw their ids from one counter that only goes up, so the id of something
// gone does not come to mean a newer object.
void Game::attach(Object& o) {
    o.game_ = this;
    o.id_ = ++nextId_;
    live_[o.id_] = &o;
}

// ---- objects ---------------------------------------------------------------------------------------

GameObject& Game::createObject(const std::string& name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(name);
    GameObject& ref = *o;
    attach(ref);
    // objects_ holds the ownership; roots_ and children_ keep plain pointers. An object is in
    // exactly one of those two, depending on whether it has a parent.
    objects_.push_back(std::move(o));
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    } else {
        roots_.push_back(&ref);
    }
    treeChanged();
    ref.refreshActive(parent ? parent->activeInHierarchy() : true);
    return ref;
}

// Brings a new component to life in a fixed order: id and type, lists, onCreated, awake, then the
// active change that queues start. On an inactive object the last two steps wait for
// objectActivated().
void Game::componentAdded(Component& c) {
    attach(c);
    if (!c.type_) c.type_ = registry_.find(std::type_index(typeid(c)));
    if (auto* b = c.asBehaviour()) {
        if (c.type_) b->moments_ = c.type_->moments;
        behaviours_.push_back(b);
        // Tells the per-moment indexes in forEachBehaviour that they must be rebuilt.
        ++behavioursVersion_;
    }
    // ticks() is asked again on removal to find this entry, so a component must give the same
    // answer both times.
    if (c.ticks()) tickers_.push_back(&c);
    c.created_ = true;
    guarded("created", [&] { c.onCreated(); });
    if (c.owner_->activeInHierarchy()) {
        if (auto* b = c.asBehaviour(); b && !b->awoken_) {
            b->awoken_ = true;
            guarded("awake", [&] { b->awake(); });
        }
        componentActiveChanged(c);
    }
}

void Game::objectActivated(GameObject& o) {
    // Goes by index because awake() may add components and so move the vector's storage; those
    // added are reached too.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.created_) continue;
        // Awake runs once, on the first activation of the object, even if the behaviour itself is
        // disabled. Start, in contrast, also needs the behaviour enabled.
        if (o.activeInHierarchy_)
            if (auto* b = c.asBehaviour(); b && !b->awoken_) {
                b->awoken_ = true;
                guarded("awake", [&] { b->awake(); });
            }
        componentActiveChanged(c);
    }
}

// Compares with lastActive_, so the hook hears only real changes however often this is called.
// lastActive_ is stored before the hook, so a nested call from inside it sees the new state.
void Game::componentActiveChanged(Component& c) {
    if (!c.created_) return;
    bool now = c.isActiveAndEnabled();
    if (now == c.lastActive_) return;
    c.lastActive_ = now;
    c.onActiveChanged(now);
    if (auto* b = c.asBehaviour(); b && now && !b->started_ && !b->startQueued_) {
        b->startQueued_ = true;
        // Queued by id, not by pointer: the behaviour may be removed before runStarts() gets to
        // it.
        startQueue_.push_back(b->id());
    }
}

// Puts roots_ in line with the new parent first, then tells the whole subtree, so hooks that
// search the tree already find it in its new shape.
void Game::objectHierarchyChanged(GameObject& o) {
    std::function<void(GameObject&)> visit = [&](GameObject& g) {
        for (auto& c : g.components_)
            if (c->created_) c->onHierarchyChanged();
        for (auto* ch : g.children_) visit(*ch);
    };
    if (o.parent_) std::erase(roots_, &o);
    else if (std::find(roots_.begin(), roots_.end(), &o) == roots_.end()) roots_.push_back(&o);
    treeChanged();
    visit(o);
}

void Game::destroy(GameObject& o, float delay) {
    if (!live_.count(o.id())) return;
    // Due in scaled time: with a time scale of 0 a delayed destruction does not come closer. A
    // negative delay counts as none, and even then the object lasts until the end of the frame.
    destroyQueue_.push_back({o.id(), time_.time + std::max(0.0f, delay)});
}

void Game::destroy(Component& c) {
    if (!live_.count(c.id()) || c.removeRequested_) return;
    c.removeRequested_ = true;
    removeQueue_.push_back(&c);
}

// The mark goes on the root because unloadScene() looks at roots only, so the whole tree around
// the object survives with it.
void Game::dontDestroyOnLoad(GameObject& o) { o.root()->survives_ = true; }

// Takes a component out of the game without freeing it. Setting removed_ first makes a nested call
// return at once. The component hears that it is inactive, then onDestroy if it ever awoke, then
// onRemoved.
void Game::removeComponentNow(Component& c) {
    if (c.removed_) return;
    bool wasActive = c.lastActive_;
    c.removed_ = true;
    auto* b = c.asBehaviour();
    if (wasActive) {
        c.lastActive_ = false;
        c.onActiveChanged(false);
    }
    if (b) {
        if (b->awoken_) guarded("onDestroy", [&] { b->onDestroy(); });
        // After onDestroy, so routines and delayed calls begun there are ended as well.
        routines_.endOwner(b->id());
        cancelInvokes(b->id(), nullptr);
        // The slot is set to null rather than erased: a round in forEachBehaviour may be under
        // way, and its positions must not shift. tickers_ below is treated the same way.
        std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
    }
    c.onRemoved();
    if (c.ticks()) std::replace(tickers_.begin(), tickers_.end(), &c, static_cast<Component*>(nullptr));
    live_.erase(c.id());
    ++liveEpoch_;
    removedSinceSweep_ = true;
}

void Game::markDestroying(GameObject& o) {
    o.pendingDestroy_ = true;
    for (auto* c : o.children_) markDestroying(*c);
}

// Takes the list by value because destroyNow() erases from roots_, which the destructor passes in.
void Game::destroyAll(std::vector<GameObject*> doomed) {
    // Everything that goes together is marked first, so nothing of it hears of the others going.
    for (auto* o : doomed)
        if (live_.count(o->id())) markDestroying(*o);
    for (auto* o : doomed) destroyNow(*o);
}

void Game::destroyNow(GameObject& o) {
    // An object listed twice, or already gone along with an ancestor, is skipped here.
    if (!live_.count(o.id())) return;
    // Children first see their object go inactive, as when the object is switched off.
    markDestroying(o);
    o.refreshActive(false);
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        subtree.push_back(&g);
        for (auto* c : g.children_) collect(*c);
    };
    collect(o);
    // The list has parents before children, so walking it backwards removes the deepest first: for
    // A holding B holding C, the components go in the order C, B, A.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        for (auto& c : (*it)->components_) removeComponentNow(*c);
    if (o.parent_) std::erase(o.parent_->children_, &o);
    else std::erase(roots_, &o);
    treeChanged();
    o.parent_ = nullptr;
    o.forgetWorld();
    // Object ids go only after all component hooks have run, so an onDestroy can still look up the
    // objects of its subtree.
    for (auto* g : subtree) live_.erase(g->id());
    ++liveEpoch_;
    removedSinceSweep_ = true;
}

// ---- lookups ---------------------------------------------------------------------------------------

namespace {
void visitObject(GameObject& o, const std::function<void(GameObject&)>& f, bool includeInactive) {
    // Nothing below an inactive object is active in the hierarchy, so the whole branch can be cut
    // here.
    if (!includeInactive && !o.activeInHierarchy()) return;
    f(o);
    forEachAsItStands(o.children(), [&](GameObject& c) { visitObject(c, f, includeInactive); });
}
} // namespace

void Game::forEachObject(const std::function<void(GameObject&)>& f, bool includeInactive) {
    forEachAsItStands(roots_, [&](GameObject& r) { visitObject(r, f, includeInactive); });
}

namespace {
// Depth first, parents before children; the predicate only reads.
template <class Pred>
GameObject* findIn(GameObject& o, const Pred& pred) {
    if (!o.activeInHierarchy()) return nullptr;
    if (pred(o)) return &o;
    for (auto* c : o.children())
        if (auto* r = findIn(*c, pred)) return r;
    return nullptr;
}

template <class Pred>
GameObject* findFirst(const std::vector<GameObject*>& roots, const Pred& pred) {
    for (auto* r : roots)
        if (auto* f = findIn(*r, pred)) return f;
    return nullptr;
}

template <class F>
void collectIn(GameObject& o, const F& f) {
    if (!o.activeInHierarchy()) return;
    f(o);
    for (auto* c : o.children()) collectIn(*c, f);
}
} // namespace

Game::TagLookup& Game::tagLookup(const std::string& tag) {
    for (TagLookup& l : tagLookups_)
        if (l.tag == tag) return l;
    TagLookup& l = tagLookups_.emplace_back();
    l.tag = tag;
    return l;
}

// The answer, null included, is kept until treeEpoch_ changes. Whatever alters tags, active states
// or the tree must therefore change that counter, or this returns an old result.
GameObject* Game::findWithTag(const std::string& tag) {
    TagLookup& l = tagLookup(tag);
    if (l.firstEpoch != treeEpoch_) {
        l.first = findFirst(roots_, [&](GameObject& o) { return o.tag() == tag; });
        l.firstEpoch = treeEpoch_;
    }
    return l.first;
}

// Has its own epoch, as the single and the full answer are filled independently. The caller gets a
// copy, which a later rebuild of the cache does not disturb.
std::vector<GameObject*> Game::findAllWithTag(const std::string& tag) {
    TagLookup& l = tagLookup(tag);
    if (l.allEpoch != treeEpoch_) {
        l.all.clear();
        for (auto* r : roots_)
            collectIn(*r, [&](GameObject& o) {
                if (o.tag() == tag) l.all.push_back(&o);
            });
        l.allEpoch = treeEpoch_;
    }
    return l.all;
}

// Not cached, unlike the tag lookups: each call walks the active tree.
GameObject* Game::find(const std::string& name) {
    return findFirst(roots_, [&](GameObject& o) { return o.name() == name; });
}

// ---- delayed and repeated calls ----------------------------------------------------------------------

void Game::scheduleInvoke(Behaviour& b, const std::string& op, float delay, float repeat, bool repeating) {
    const TypeInfo* t = b.typeInfo();
    // The name is checked now, so a wrong one is reported where it was asked for, not when the
    // call falls due.
    if (!t || !t->op(op)) {
        reportError(fmt::format("{} has no operation \"{}\" to call", t ? t->name : "behaviour", op));
        return;
    }
    invokes_.push_back({b.id(), op, time_.time + std::max(0.0f, delay), repeat, repeating, time_.frameCount});
}

// Only marks the entries, since it may be called from an operation while runInvokes() walks the
// list; they are erased there at the end. A null op cancels everything of the owner.
void Game::cancelInvokes(uint64_t owner, const std::string* op) {
    for (auto& i : invokes_)
        if (i.owner == owner && (!op || i.op == *op)) i.done = true;
}

bool Game::invoking(uint64_t owner, const std::string& op) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](auto& i) { return !i.done && i.owner == owner && i.op == op; });
}

// False means only that the type has no such operation.
bool Game::callOperation(Component& c, const std::string& op, const std::string& arg) {
    const TypeInfo* t = c.typeInfo();
    const OpInfo* o = t ? t->op(op) : nullptr;
    if (!o) return false;
    guarded(op.c_str(), [&] { o->call(c, arg); });
    return true;
}

void Game::runInvokes() {
    // Calls scheduled by the operations below lie past n and wait. The frame check also holds back
    // calls made earlier in this frame, so one with zero delay runs in the next frame.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].done || invokes_[i].frame >= time_.frameCount || time_.time < invokes_[i].at) continue;
        auto* b = static_cast<Behaviour*>(liveObject(invokes_[i].owner));
        if (!b || b->removed()) {
            invokes_[i].done = true;
            continue;
        }
        // Copied because the operation may schedule another call, which can move invokes_ and with
        // it the string.
        std::string op = invokes_[i].op;
        // The next time counts from the due time, not from now, so lateness does not add up: due
        // at 1.0, repeating every 0.5 and run at 1.2, it is due again at 1.5. A repeat of zero
        // runs once.
        if (invokes_[i].repeating && invokes_[i].repeat > 0) invokes_[i].at += invokes_[i].repeat;
        else invokes_[i].done = true;
        callOperation(*b, op);
    }
    std::erase_if(invokes_, [](const Invoke& i) { return i.done; });
}

// ---- the frame ----------------------------------------------------------------------------------------

template <class F>
void Game::forEachBehaviour(uint32_t moment, F&& f) {
    // Behaviours made meanwhile wait for the next round; one removed meanwhile has left a null. The list
    // is compacted only at the end of a frame or on a scene load, never inside a round.
    MomentIndex* index = nullptr;
    // Moments listed in momentIndex_ visit only the behaviours that have them; the others scan the
    // whole list.
    for (auto& m : momentIndex_)
        if (m.moment == moment) index = &m;
    if (!index) {
        size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->hasMoment(moment) && b->started_ && b->isActiveAndEnabled()) f(*b);
        }
        return;
    }
    // Holds positions, not pointers, so a behaviour removed during the round shows up as null.
    // Adding behaviours and sweeping the list both change the version.
    if (index->version != behavioursVersion_) {
        index->version = behavioursVersion_;
        index->at.clear();
        for (size_t i = 0; i < behaviours_.size(); ++i)
            if (behaviours_[i] && behaviours_[i]->hasMoment(moment)) index->at.push_back(static_cast<uint32_t>(i));
    }
    const std::vector<uint32_t>& at = index->at;
    for (size_t k = 0, n = at.size(); k < n; ++k) {
        Behaviour* b = behaviours_[at[k]];
        if (b && b->started_ && b->isActiveAndEnabled()) f(*b);
    }
}

void Game::frame(float dt) {
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.sceneTime += time_.deltaTime;
    time_.unscaledTime += dt;
    ++time_.frameCount;
    if (platform_) platform_->frameStarted(time_.unscaledTime);

    runFixedSteps();
    runStarts(); // a frame without a physics step: a press still meets started behaviours
    deliverPointer();
    // Pointer handlers may have created or enabled behaviours; these start now, ahead of their
    // first update.
    runStarts();
    forEachBehaviour(moment::kUpdate, [&](Behaviour& b) { guarded("update", [&] { b.update(); }); });
    runInvokes();
    routines_.resumeDue(time_.time, time_.frameCount);
    // The count is taken first, so tickers added meanwhile begin next frame; null slots belong to
    // removed ones.
    for (size_t i = 0, n = tickers_.size(); i < n; ++i)
        if (Component* c = tickers_[i]; c && c->isActiveAndEnabled()) c->frameTick(time_.deltaTime);
    forEachBehaviour(moment::kLateUpdate, [&](Behaviour& b) { guarded("lateUpdate", [&] { b.lateUpdate(); }); });
    // Without a regular drawer, the capture drawer steps in only on frames where a capture is
    // waiting.
    FrameDrawer* drawer = drawer_ ? drawer_ : captureRequests_.empty() ? nullptr : captureDrawer_;
    if (drawer) drawer->drawFrame(*this);
    writeCaptures(drawer);
    endOfFrame();
}

void Game::writeCaptures(FrameDrawer* drawer) {
    for (auto& path : captureRequests_) {
        // Whoever waits for the file must never find half a picture under its name.
        const std::string part = path + ".part";
        // An empty string means success. The picture gets its final name by a rename, once it is
        // fully written.
        std::string err = drawer ? drawer->capture(part) : "nothing is drawn in this run";
        std::error_code ec;
        if (err.empty()) {
            std::filesystem::rename(part, path, ec);
            if (ec) err = ec.message();
        }
        if (!err.empty()) {
            std::filesystem::remove(part, ec);
            reportError(fmt::format("screen capture {}: {}", path, err));
        }
    }
    captureRequests_.clear();
}

// Spends the frame's time in whole physics steps and keeps the rest: with a step of 0.02, a frame
// of 0.05 makes two steps and carries over 0.01. The small tolerance stops rounding from putting
// off a step that is due.
void Game::runFixedSteps() {
    const double step = time_.fixedDeltaTime;
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // A stall must not turn into a long burst of steps.
    while (fixedAccumulator_ + 1e-7 >= step && steps < 8) {
        fixedAccumulator_ -= step;
        ++steps;
        time_.inFixedStep = true;
        // During a step deltaTime reads as the step length, for fixedUpdate and contact notices
        // alike; the frame's own value is put back afterwards.
        float saved = time_.deltaTime;
        time_.deltaTime = time_.fixedDeltaTime;
        forEachBehaviour(moment::kFixedUpdate, [&](Behaviour& b) { guarded("fixedUpdate", [&] { b.fixedUpdate(); }); });
        physics_->step(time_.fixedDeltaTime);
        // Notices go to started behaviours only; one that became active since the last frame starts
        // before it hears of its first contacts.
        runStarts();
        physics_->deliverNotices();
        time_.deltaTime = saved;
        time_.inFixedStep = false;
    }
    // After a one second stall with a step of 0.02, eight steps use 0.16 and the remaining 0.84 is
    // cut to 0.02, so the backlog is dropped and not chased over later frames.
    if (steps == 8) fixedAccumulator_ = std::min(fixedAccumulator_, step);
}

void Game::addPointerTarget(PointerTarget* t) {
    if (std::find(pointerTargets_.begin(), pointerTargets_.end(), t) == pointerTargets_.end()) pointerTargets_.push_back(t);
}

void Game::removePointerTarget(PointerTarget* t) {
    std::erase(pointerTargets_, t);
    // A captured target gets the later moves and the release, so the capture must end with its
    // registration.
    if (pointerCapture_ == t) pointerCapture_ = nullptr;
}

// Offers a press to the pointer targets first and to the collider under the pointer only if none
// takes it. Whoever took it also gets the release. Press and release are tested separately, so
// both arrive when they fall in one frame.
void Game::deliverPointer() {
    Vec2 screen = input_.pointerScreen();
    auto sendToPressed = [&](bool down) {
        GameObject* o = pressedObject_.get();
        if (!o || !o->activeInHierarchy()) return;
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (auto* b = o->components_[i]->asBehaviour(); b && b->started_ && b->isActiveAndEnabled())
                guarded(down ? "onPointerDown" : "onPointerUp", [&] { down ? b->onPointerDown() : b->onPointerUp(); });
    };
    if (input_.pointerPressedThisFrame()) {
        pointerCapture_ = nullptr;
        pressedObject_ = nullptr;
        auto targets = pointerTargets_;
        // Highest order first; equal ones keep the order in which they were added. Sorting a copy
        // leaves pointerTargets_ itself in that order.
        std::stable_sort(targets.begin(), targets.end(), [](auto* a, auto* b) { return a->pointerOrder() > b->pointerOrder(); });
        for (auto* t : targets)
            if (t->pointerPressed(screen)) {
                pointerCapture_ = t;
                break;
            }
        pressTakenByUi_ = pointerCapture_ != nullptr;
        if (!pointerCapture_) {
            if (Collider2D* c = physics_->pick(pointerWorld())) {
                pressedObject_ = &c->gameObject();
                sendToPressed(true);
            }
        }
    } else if (input_.pointerHeld() && pointerCapture_) {
        pointerCapture_->pointerMoved(screen);
    }
    if (input_.pointerReleasedThisFrame()) {
        if (pointerCapture_) {
            pointerCapture_->pointerReleased(screen);
            pointerCapture_ = nullptr;
        } else {
            sendToPressed(false);
            pressedObject_ = nullptr;
        }
    }
}

// Takes the queue away before running it, so behaviours activated by a start() wait for the next
// call.
void Game::runStarts() {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (uint64_t id : queue) {
        auto* b = static_cast<Behaviour*>(liveObject(id));
        if (!b) continue;
        // Cleared before the activity check: a behaviour that is inactive now can then be queued
        // again when it is next activated.
        b->startQueued_ = false;
        if (b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        guarded("start", [&] { b->start(); });
    }
}

void Game::requestScreenCapture(std::string pngPath) { captureRequests_.push_back(std::move(pngPath)); }

void Game::endOfFrame() {
    // Destructions first (they may queue more), then a requested scene load.
    // The lists are swapped with kept ones, so a frame that waits on a delayed destruction allocates nothing.
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !removeQueue_.empty()); ++round) {
        std::vector<PendingDestroy>& due = destroyDue_;
        std::vector<PendingDestroy>& later = destroyLater_;
        due.clear();
        due.swap(destroyQueue_);
        later.clear();
        std::vector<GameObject*>& doomed = doomed_;
        doomed.clear();
        for (auto& d : due) {
            if (d.at > time_.time + 1e-9) {
                later.push_back(d);
                continue;
            }
            if (auto* o = dynamic_cast<GameObject*>(liveObject(d.id))) doomed.push_back(o);
        }
        if (!doomed.empty()) destroyAll(doomed);
        std::vector<Component*>& removals = removing_;
        removals.clear();
        removals.swap(removeQueue_);
        for (auto* c : removals) {
            // The destruction above may already have removed it with its object. The memory lasts
            // until sweepRemoved(), so its id can still be read.
            if (!liveObject(c->id())) continue;
            removeComponentNow(*c);
            GameObject* owner = c->owner_;
            // Frees the component, so its owner had to be read beforehand.
            std::erase_if(owner->components_, [c](auto& p) { return p.get() == c; });
            owner->lookups_.clear();
        }
        // Waiting entries go back ahead of those queued during the round. With three delayed
        // requests and none due, all three return here and the loop ends after one round.
        destroyQueue_.insert(destroyQueue_.begin(), later.begin(), later.end());
        if (!removals.empty() || later.size() != due.size()) continue;
        break;
    }
    sweepRemoved();
    processSceneRequests();
}

// Frees objects whose ids have left live_ and closes the null slots. Positions in behaviours_
// shift, so it must not run inside a round, and the version goes up.
void Game::sweepRemoved() {
    // Most frames remove nothing: the lists are only looked through when something went.
    if (!removedSinceSweep_) return;
    removedSinceSweep_ = false;
    std::erase_if(objects_, [&](auto& o) { return !live_.count(o->id()); });
    std::erase(behaviours_, nullptr);
    ++behavioursVersion_;
    std::erase(tickers_, nullptr);
}

// ---- scenes -------------------------------------------------------------------------------------------

void Game::loadBuildList() { buildList_ = assets_->buildList(); }

int Game::buildIndexOf(const std::string& scene) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), scene);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

// Only notes the name; the change happens in processSceneRequests() at the end of the frame, and
// the last request wins.
void Game::loadScene(const std::string& name) {
    if (buildIndexOf(name) < 0) {
        reportError(fmt::format("scene \"{}\" is not in the build list", name));
        return;
    }
    pendingScene_ = name;
}

void Game::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        reportError(fmt::format("no scene at build position {}", buildIndex));
        return;
    }
    pendingScene_ = buildList_[static_cast<size_t>(buildIndex)];
}

// An unknown name still returns a non-null operation, but it is not stored, so nothing here will
// mark it prepared or done. A new load takes the place of an earlier one.
std::shared_ptr<AsyncSceneLoad> Game::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncSceneLoad>();
    op->sceneName = name;
    if (buildIndexOf(name) < 0) {
        reportError(fmt::format("scene \"{}\" is not in the build list", name));
        return op;
    }
    asyncLoad_ = op;
    return op;
}

// Prepares an asynchronous load by reading its scene, and switches once activation is allowed. A
// scene asked for by loadScene() goes before it.
void Game::processSceneRequests() {
    if (asyncLoad_ && !asyncLoad_->prepared) {
        try {
            assets_->scene(assets_->scenePath(asyncLoad_->sceneName));
            asyncLoad_->prepared = true;
        } catch (const LoadError& e) {
            reportError(e.what());
            asyncLoad_.reset();
        }
    }
    std::string next;
    if (!pendingScene_.empty()) {
        next = std::move(pendingScene_);
        pendingScene_.clear();
    } else if (asyncLoad_ && asyncLoad_->prepared && asyncLoad_->allowSceneActivation) {
        next = asyncLoad_->sceneName;
    }
    if (next.empty()) return;
    try {
        // Read before anything is unloaded, so a LoadError here leaves the current scene standing.
        const SceneDef& def = assets_->scene(assets_->scenePath(next));
        if (asyncLoad_ && asyncLoad_->sceneName == next) {
            asyncLoad_->done = true;
            asyncLoad_.reset();
        }
        unloadScene();
        sceneIndex_ = buildIndexOf(next);
        applySceneDef(def);
    } catch (const LoadError& e) {
        reportError(e.what());
    }
}

// Destroys the roots not marked as surviving and frees them at once. Delayed destructions of
// survivors stay queued; those of objects now gone are dropped.
void Game::unloadScene() {
    std::vector<GameObject*> doomed;
    for (auto* r : roots_)
        if (!r->survives_) doomed.push_back(r);
    destroyAll(doomed);
    sweepRemoved();
    std::erase_if(destroyQueue_, [&](auto& d) { return !live_.count(d.id); });
    physics_->startAfresh();
}

void Game::applySceneDef(const SceneDef& def) {
    sceneName_ = def.name;
    time_.sceneTime = 0;
    // A scene's physics steps fall on the same frames however the game ran before (a slowed moment
    // leaves a part of a step behind).
    fixedAccumulator_ = 0;
    physics_->setGravity(def.gravity);
    gravity3d_ = def.gravity3d;
    std::vector<const ObjectDef*> defs;
    for (auto& o : def.objects) defs.push_back(&o);
    build(defs);
    if (drawer_) drawer_->sceneLoaded(*this);
}

// Switches at once and throws instead of reporting. Objects are freed during the call, so it must
// not be made from a hook of an object that would be unloaded.
void Game::loadSceneNow(const std::string& name) {
    if (buildList_.empty()) loadBuildList();
    int index = buildIndexOf(name);
    if (index < 0) throw LoadError(fmt::format("scene \"{}\" is not in the build list", name));
    const SceneDef& def = assets_->scene(assets_->scenePath(name));
    unloadScene();
    sceneIndex_ = index;
    applySceneDef(def);
}

void Game::loadSceneFileNow(const std::string& path) {
    const SceneDef& def = assets_->scene(path);
    unloadScene();
    // The file need not be in the build list; the index is -1 then.
    sceneIndex_ = buildIndexOf(def.name);
    applySceneDef(def);
}

// Adds to the running scene: its name, clock, gravity and existing objects stay as they are.
void Game::addSceneFileObjects(const std::string& path) {
    const SceneDef& def = assets_->scene(path);
    std::vector<const ObjectDef*> defs;
    for (auto& o : def.objects) defs.push_back(&o);
    build(defs);
}

const Template& Game::loadTemplate(const std::string& name) { return assets_->templ(name); }

// The clone is built first and put under its parent afterwards. An empty reference throws.
GameObject* Game::instantiate(const TemplateRef& t, GameObject* parent) {
    if (!t) throw MissingReference("instantiate: empty template reference");
    auto made = build({&t.tpl->root});
    if (parent) made[0]->setParent(parent, true);
    return made[0];
}

GameObject* Game::instantiate(const TemplateRef& t, Vec3 position, Vec3 euler, GameObject* parent) {
    if (!t) throw MissingReference("instantiate: empty template reference");
    Pose pose{position, euler}; // in place before the clone wakes up
    auto made = build({&t.tpl->root}, &pose);
    if (parent) made[0]->setParent(parent, true);
    return made[0];
}

// Builds again from the definition the original came from, so an object made only by
// createObject(), which sets no def_, cannot be cloned and throws.
GameObject* Game::instantiate(GameObject& original, Vec3 position, Vec3 euler, GameObject* parent) {
    if (!original.def_) throw MissingReference("instantiate: \"" + original.name() + "\" was not built from a file");
    Pose pose{position, euler};
    auto made = build({original.def_}, &pose, &original);
    if (parent) made[0]->setParent(parent, true);
    return made[0];
}

} // namespace pf
