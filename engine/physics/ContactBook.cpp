/*
 * Turns Box2D's begin and end callbacks into enter, stay and exit notices for behaviours. During a
 * step, touch and touchKey count the touching fixtures of each collider pair and mark changed
 * pairs dirty. After it, afterStep adds the overlaps Box2D does not track, compares each dirty
 * pair's count with what was already reported, and queues notices; deliver then calls the
 * handlers. When a collider goes away, colliderGone skips the queue and tells the other side at
 * once. Pairs are keyed by collider id, lower first, and the stored velocity and normal follow
 * that order.
 */
#include "engine/physics/ContactBook.h"

#include <algorithm>

#include "engine/Game.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace pf {

namespace {

// Bit 0 of the user data tells that the collider's side has behaviours to tell.
Collider2D* colliderOf(b2Fixture* f) {
    // The tag bit has to be masked off before the value is a usable pointer; object alignment
    // keeps bit 0 of a real address zero.
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer & ~uintptr_t(1));
}
bool listens(b2Fixture* f) {
    return f->GetUserData().pointer & 1;
}

Vec2 toVec(b2Vec2 v) {
    return {v.x, v.y};
}

Collider2D* liveCollider(Game& g, uint64_t id) {
    // Ids are never reused: a live object under a collider's id is that collider.
    auto* c = static_cast<Collider2D*>(g.liveObject(id));
    return c && !c->removed() ? c : nullptr;
}

// Collision notices carry points and a normal: taken when the contact begins, and again after every
// step for those that hear of it lasting or ending.
constexpr uint32_t kCollisionMoments = moment::kCollisionEnter | moment::kCollisionStay | moment::kCollisionExit;
constexpr uint32_t kLastingMoments = moment::kCollisionStay | moment::kCollisionExit;

uint32_t momentOf(bool sensor, bool enter) {
    if (sensor) return enter ? moment::kTriggerEnter : moment::kTriggerExit;
    return enter ? moment::kCollisionEnter : moment::kCollisionExit;
}

// Visits the collider's own object, then its body's object if that is a different one, so a shared
// object is told once. Activity is checked just before each object and each behaviour, because an
// earlier handler may have switched a later one off. Components are walked by index with the size
// read again each round, so a handler that adds one does not invalidate the loop.
template <class F> void forBehaviours(Game& game, Collider2D& c, uint32_t moment, F&& f) {
    GameObject* targets[2] = {&c.gameObject(), nullptr};
    if (Rigidbody2D* rb = c.attachedRigidbody(); rb && &rb->gameObject() != targets[0])
        targets[1] = &rb->gameObject();
    for (GameObject* o : targets) {
        if (!o || !o->activeInHierarchy()) continue;
        const auto& comps = o->components();
        for (size_t i = 0; i < comps.size(); ++i)
            if (auto* b = comps[i]->asBehaviour(); b && b->started() && b->hasMoment(moment) && b->isActiveAndEnabled())
                f(*b);
    }
}

} // namespace

uint32_t ContactBook::contactMoments(const Collider2D& c) {
    auto of = [](const GameObject& o) {
        uint32_t m = 0;
        for (auto& comp : o.components())
            if (auto* b = comp->asBehaviour()) m |= b->moments() & moment::kContacts;
        return m;
    };
    Rigidbody2D* rb = c.attachedRigidbody();
    uint32_t m = of(c.gameObject());
    if (rb && &rb->gameObject() != &c.gameObject()) m |= of(rb->gameObject());
    return m;
}

// Refreshes the cached moments when the component count on the collider's object, plus its body's
// object, differs from the last look. Bits are only added here. The first time any appear, the
// collider is counted once in listeners_, and its fixtures are tagged so that collectPoints can
// pass over uninterested pairs cheaply.
uint32_t ContactBook::momentsNow(Collider2D& c) {
    // Only a component added since the last look can have changed the answer.
    size_t n = c.gameObject().components().size();
    if (Rigidbody2D* rb = c.rigidbody_) n += rb->gameObject().components().size();
    if (n == c.componentsSeen_) return c.contactMoments_;
    c.componentsSeen_ = n;
    c.contactMoments_ |= contactMoments(c);
    if (c.contactMoments_ && !c.listened_) {
        c.listened_ = true;
        ++listeners_;
        for (b2Fixture* f : c.fixtures_)
            f->GetUserData().pointer |= 1;
    }
    return c.contactMoments_;
}

void ContactBook::BeginContact(b2Contact* contact) {
    touch(contact->GetFixtureA(), contact->GetFixtureB(), 1, contact);
}

void ContactBook::EndContact(b2Contact* contact) {
    touch(contact->GetFixtureA(), contact->GetFixtureB(), -1, contact);
}

// The flag keeps a pair that changes several times in one step from being queued more than once.
void ContactBook::markDirty(const Key& k, Pair& p) {
    if (p.dirty) return;
    p.dirty = true;
    dirty_.push_back(k);
}

// Counts one more or one less touching fixture pair between two colliders. If two shapes of one
// collider touch another, the count is 2, and losing one leaves 1, so the contact goes on. An end
// goes through touchKey, which never creates an entry. With ids 9 and 4 as A and B, swap is true
// and the key is {4, 9}.
void ContactBook::touch(b2Fixture* fa, b2Fixture* fb, int delta, b2Contact* contact) {
    Collider2D* ca = colliderOf(fa);
    Collider2D* cb = colliderOf(fb);
    if (!ca || !cb) return;
    bool swap = ca->id() > cb->id();
    Key k = swap ? Key{cb->id(), ca->id()} : Key{ca->id(), cb->id()};
    if (delta < 0) {
        touchKey(k, delta);
        return;
    }
    Pair& p = pairs_[k];
    // A reported pair whose count drops to 0 and rises again before afterStep skips this block: it
    // is still the same contact, keeps its first velocity and gives neither exit nor enter.
    if (p.count == 0 && !p.reported) {
        // The start of the contact: velocities are still those from before the collision is solved.
        const b2Body* lo = (swap ? fb : fa)->GetBody();
        const b2Body* hi = (swap ? fa : fb)->GetBody();
        p.relativeVelocity = toVec(hi->GetLinearVelocity() - lo->GetLinearVelocity());
        p.sensor = fa->IsSensor() || fb->IsSensor();
        p.wants = momentsNow(*ca) | momentsNow(*cb);
        p.points.clear();
        if (contact && !p.sensor && (p.wants & kCollisionMoments)) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            for (int i = 0; i < contact->GetManifold()->pointCount; ++i)
                p.points.push(toVec(wm.points[i]));
            // Box2D's normal points from fixture A to fixture B; flipping it on a swap makes the
            // stored one point from the lower id to the higher.
            p.normal = toVec(swap ? -wm.normal : wm.normal);
        }
        // The step being made (afterStep counts it) queues this contact's enter notice.
        if (p.wants & moment::kCollisionEnter) ca->enterStep_ = cb->enterStep_ = step_ + 1;
    }
    p.count += delta;
    markDirty(k, p);
}

void ContactBook::touchKey(const Key& k, int delta) {
    auto it = pairs_.find(k);
    if (it == pairs_.end()) return;
    it->second.count += delta;
    markDirty(k, it->second);
}

namespace {

// Collects the fixtures that really overlap `self`. The broad phase reports by bounding box, so
// the shapes themselves are tested before a fixture is kept. At least one of the two must be a
// sensor, and returning true tells Box2D to carry on searching.
class OverlapQuery final : public b2QueryCallback {
  public:
    explicit OverlapQuery(std::vector<b2Fixture*>& out) : found(out) {}
    b2Fixture* self = nullptr;
    std::vector<b2Fixture*>& found;
    bool ReportFixture(b2Fixture* f) override {
        const b2Body* b = f->GetBody();
        if (b == self->GetBody() || b->GetType() == b2_dynamicBody) return true; // Box2D tracks those
        if (!self->IsSensor() && !f->IsSensor()) return true;
        if (b2TestOverlap(self->GetShape(), 0, f->GetShape(), 0, self->GetBody()->GetTransform(),
                          b->GetTransform()))
            found.push_back(f);
        return true;
    }
};

// Box2D keeps a fixture's broad-phase proxies to itself. The pointer to that member is taken through an
// explicit instantiation, where access is not checked.
struct FixtureProxies {
    using Type = b2FixtureProxy* b2Fixture::*;
    friend Type proxiesMember(FixtureProxies);
};
template <class Tag, typename Tag::Type Member> struct ExposeMember {
    friend typename Tag::Type proxiesMember(Tag) { return Member; }
};
// This instantiation is what defines proxiesMember(FixtureProxies); callers find that friend
// function through its tag argument.
template struct ExposeMember<FixtureProxies, &b2Fixture::m_proxies>;

} // namespace

void ContactBook::findHandOverlaps(b2World& world, const std::vector<b2Body*>& kinematicBodies,
                                   const std::vector<Collider2D*>& triggers) {
    // Box2D only pairs bodies when one of them is dynamic; a trigger still sees a kinematic body (a
    // grabbed ball inside a zone), so those overlaps are tested here.
    std::vector<Found>& now = found_;
    now.clear();
    OverlapQuery q(queried_);
    // Reports to the query what world.QueryAABB(&q, q.self->GetAABB(0)) would, in another order, for a
    // fixture that is no trigger itself: the query keeps only triggers then, so the few triggers are
    // looked at instead of the whole tree. Each is reported once for each of its broad-phase boxes that
    // meets the box, as the tree does.
    auto queryTriggers = [&] {
        const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
        const b2AABB& box = q.self->GetAABB(0);
        for (Collider2D* c : triggers)
            for (b2Fixture* g : c->fixtures_) {
                if (!g->IsSensor() || !g->GetBody()->IsEnabled()) continue; // a disabled body is not in the tree
                const b2FixtureProxy* proxies = g->*proxiesMember(FixtureProxies{});
                for (int i = 0, n = g->GetShape()->GetChildCount(); i < n; ++i)
                    if (b2TestOverlap(broadPhase.GetFatAABB(proxies[i].proxyId), box)) q.ReportFixture(g);
            }
    };
    for (b2Body* body : kinematicBodies) {
        if (!body->IsEnabled()) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            q.self = f;
            q.found.clear();
            // A trigger can overlap solid fixtures too, so it needs the whole tree; a solid one
            // can match triggers alone.
            if (f->IsSensor()) world.QueryAABB(&q, f->GetAABB(0));
            else queryTriggers();
            for (b2Fixture* g : q.found) {
                Collider2D* ca = colliderOf(f);
                Collider2D* cb = colliderOf(g);
                if (!ca || !cb) continue;
                bool swap = ca->id() > cb->id();
                now.push_back({swap ? Key{cb->id(), ca->id()} : Key{ca->id(), cb->id()}, f, g});
            }
        }
    }
    // Two kinematic bodies can find each other from both sides, and colliders with several
    // fixtures can match repeatedly. After this each collider pair appears once, so an overlap
    // found here adds at most one to the pair's count.
    std::sort(now.begin(), now.end());
    now.erase(
        std::unique(now.begin(), now.end(), [](const Found& a, const Found& b) { return a.key == b.key; }),
        now.end());
    std::vector<Key>& keys = foundKeys_;
    keys.clear();
    // Both lists are sorted, so one walk finds the differences. With old {1,2}, {3,4} and new
    // {2,5}, {3,4}: {1,2} is passed and counted down, {2,5} is missing from the old list and
    // counted up, and {3,4} matches and is left alone.
    size_t old = 0;
    for (const Found& f : now) {
        keys.push_back(f.key);
        while (old < handOverlaps_.size() && handOverlaps_[old] < f.key)
            touchKey(handOverlaps_[old++], -1);
        if (old < handOverlaps_.size() && handOverlaps_[old] == f.key)
            ++old;
        else
            touch(f.a, f.b, 1, nullptr);
    }
    while (old < handOverlaps_.size())
        touchKey(handOverlaps_[old++], -1);
    handOverlaps_.swap(keys);
}

void ContactBook::collectPoints(b2World& world) {
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor() || !(listens(fa) || listens(fb))) continue;
        Collider2D* ca = colliderOf(fa);
        Collider2D* cb = colliderOf(fb);
        if (!ca || !cb) continue;
        // Most touching pairs only heard of their start: nothing to take for them after that.
        if (!((ca->contactMoments_ | cb->contactMoments_) & kLastingMoments) && ca->enterStep_ != step_ &&
            cb->enterStep_ != step_)
            continue;
        bool swap = ca->id() > cb->id();
        auto it = pairs_.find(swap ? Key{cb->id(), ca->id()} : Key{ca->id(), cb->id()});
        if (it == pairs_.end()) continue;
        Pair& p = it->second;
        // Points are needed for a pair that hears of stay or exit, or for one whose enter notice
        // is about to be queued.
        if (!(p.wants & kLastingMoments) && !(!p.reported && (p.wants & moment::kCollisionEnter))) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        // Colliders with several fixtures can have several Box2D contacts in one step. The first
        // one seen clears the previous step's points and sets the normal; the others just add
        // points.
        if (p.pointsStep != step_) {
            p.points.clear();
            p.pointsStep = step_;
            p.normal = toVec(swap ? -wm.normal : wm.normal);
        }
        for (int i = 0; i < c->GetManifold()->pointCount; ++i)
            p.points.push(toVec(wm.points[i]));
        // `reported` is still false in the step a contact begins, so that step gives an enter and
        // no stay. stayStep limits a pair to one stay notice per step however many contacts it
        // has.
        if (p.reported && (p.wants & moment::kCollisionStay) && p.stayStep != step_) {
            p.stayStep = step_;
            stays_.push_back(it->first);
        }
    }
}

// Points of all notices share one vector, and a notice stores its start index and count, since a
// pointer would break when the vector grows.
void ContactBook::queue(Kind kind, const Key& k, const Pair& p, bool withPoints) {
    Notice n{kind, k, p.relativeVelocity, p.normal};
    if (withPoints) {
        n.firstPoint = static_cast<uint32_t>(noticePoints_.size());
        p.points.forEach([&](Vec2 v) { noticePoints_.push_back(v); });
        n.pointCount = static_cast<uint32_t>(noticePoints_.size()) - n.firstPoint;
    }
    notices_.push_back(n);
}

void ContactBook::afterStep(b2World& world, const std::vector<b2Body*>& kinematicBodies,
                            const std::vector<Collider2D*>& triggers) {
    // The order matters. The step number must rise first to match the enterStep_ that touch set
    // during the step. Overlaps must be counted before the dirty pairs are judged, and points
    // collected while `reported` still tells new contacts from lasting ones.
    ++step_;
    findHandOverlaps(world, kinematicBodies, triggers);
    stays_.clear();
    if (listeners_ > 0) collectPoints(world);
    for (const Key& k : dirty_) {
        auto it = pairs_.find(k);
        if (it == pairs_.end()) continue;
        Pair& p = it->second;
        p.dirty = false;
        // A pair that began and ended within one step arrives with count 0 and `reported` false,
        // so it is erased without any notice. `reported` is set even when nobody wants the enter,
        // because a later stay or exit depends on it.
        if (p.count > 0 && !p.reported) {
            p.reported = true;
            if (p.wants & momentOf(p.sensor, true))
                queue(p.sensor ? Kind::TriggerEnter : Kind::CollisionEnter, k, p, true);
        } else if (p.count <= 0) {
            if (p.reported && (p.wants & momentOf(p.sensor, false)))
                queue(p.sensor ? Kind::TriggerExit : Kind::CollisionExit, k, p, false);
            pairs_.erase(it);
        }
    }
    dirty_.clear();
    for (const Key& k : stays_) {
        auto it = pairs_.find(k);
        // The loop above may have erased the pair; then its exit takes the place of the stay.
        if (it == pairs_.end()) continue;
        queue(Kind::CollisionStay, k, it->second, true);
    }
}

void ContactBook::deliver() {
    // Handlers may end contacts (their exits are told at once) but queue nothing here; the lists are
    // swapped so that both keep their room.
    delivering_.swap(notices_);
    deliveringPoints_.swap(noticePoints_);
    notices_.clear();
    noticePoints_.clear();
    for (const Notice& n : delivering_)
        deliverOne(n, std::span<const Vec2>(deliveringPoints_).subspan(n.firstPoint, n.pointCount));
    delivering_.clear();
    deliveringPoints_.clear();
}

// Tells the lower id first, then the higher, with the signs turned for each. The stored normal
// runs from lower to higher, but a notice wants it from the other collider towards the receiver. A
// stored normal of (0, 1) and velocity of (0, -3) reach the lower side as (0, -1) and (0, -3), and
// the higher side as (0, 1) and (0, 3).
void ContactBook::deliverOne(const Notice& n, std::span<const Vec2> points) {
    Collider2D* a = liveCollider(game_, n.key.first);
    Collider2D* b = liveCollider(game_, n.key.second);
    if (!a || !b) return;
    deliverSide(n.kind, *a, *b, n.relativeVelocity, n.normal * -1.0f, points);
    // The first side's handler may have removed the second collider.
    a = liveCollider(game_, n.key.first);
    b = liveCollider(game_, n.key.second);
    if (a && b) deliverSide(n.kind, *b, *a, n.relativeVelocity * -1.0f, n.normal, points);
}

void ContactBook::deliverSide(Kind kind, Collider2D& self, Collider2D& other, Vec2 relativeVelocity,
                              Vec2 normal, std::span<const Vec2> points) {
    if (kind == Kind::TriggerEnter || kind == Kind::TriggerExit) {
        bool enter = kind == Kind::TriggerEnter;
        forBehaviours(game_, self, momentOf(true, enter), [&](Behaviour& b) {
            game_.guarded(enter ? "onTriggerEnter" : "onTriggerExit",
                          [&] { enter ? b.onTriggerEnter(other) : b.onTriggerExit(other); });
        });
        return;
    }
    // This lives on the stack and is shared by all handlers of this side, so a handler must not
    // keep its address or the points it refers to.
    Collision2D c;
    c.collider = &other;
    c.otherCollider = &self;
    c.gameObject = &other.gameObject();
    c.rigidbody = other.attachedRigidbody();
    c.otherRigidbody = self.attachedRigidbody();
    c.relativeVelocity = relativeVelocity;
    c.normal = normal;
    c.contacts = points;
    uint32_t wanted = kind == Kind::CollisionEnter  ? moment::kCollisionEnter
                      : kind == Kind::CollisionStay ? moment::kCollisionStay
                                                    : moment::kCollisionExit;
    forBehaviours(game_, self, wanted, [&](Behaviour& b) {
        switch (kind) {
        case Kind::CollisionEnter:
            game_.guarded("onCollisionEnter", [&] { b.onCollisionEnter(c); });
            break;
        case Kind::CollisionStay:
            game_.guarded("onCollisionStay", [&] { b.onCollisionStay(c); });
            break;
        default:
            game_.guarded("onCollisionExit", [&] { b.onCollisionExit(c); });
            break;
        }
    });
}

// Ends every pair of the departing collider and tells the survivors at once. The keys are copied
// out first because handlers run inside the loop and may change pairs_, so each key is looked up
// again before use.
void ContactBook::colliderGone(const Collider2D& gone) {
    uint64_t id = gone.id();
    std::vector<Key> keys;
    for (auto& [k, p] : pairs_)
        if (k.first == id || k.second == id) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    // If these keys stayed, a collider that came back while still overlapping would look already
    // counted, and its new contact would never be added.
    std::erase_if(handOverlaps_, [&](const Key& k) { return k.first == id || k.second == id; });
    for (const Key& k : keys) {
        auto it = pairs_.find(k);
        if (it == pairs_.end()) continue;
        // The pair is copied and erased before the handler runs, so a nested call cannot report
        // the same exit twice.
        Pair p = it->second;
        pairs_.erase(it);
        if (!p.reported || !(p.wants & momentOf(p.sensor, false))) continue;
        bool goneIsLow = k.first == id;
        Collider2D* self = liveCollider(game_, goneIsLow ? k.second : k.first);
        auto* other = const_cast<Collider2D*>(&gone);
        if (!self || self->gameObject().pendingDestroy()) continue;
        // The survivor is the higher id when the gone one is the lower.
        Vec2 rel = goneIsLow ? p.relativeVelocity * -1.0f : p.relativeVelocity;
        Vec2 nrm = goneIsLow ? p.normal : p.normal * -1.0f;
        deliverSide(p.sensor ? Kind::TriggerExit : Kind::CollisionExit, *self, *other, rel, nrm, {});
    }
}

} // namespace pf
