/*
 * Runs the 2D physics world on Box2D and keeps its bodies, fixtures and joints in agreement with
 * the game's objects. Component hooks create, change and drop the Box2D side, while joints wait
 * for the start of the next step. A step first pushes poses written by code, queued moves, pending
 * joints and zone forces into the world, then advances it, then writes the new poses back and
 * hands the contacts to the ContactBook. Transform serials tell poses written by code from those
 * written by physics. Contact notices go out in a separate call after the step, and queries read
 * the Box2D world as it stands.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/Game.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactBook.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Rigidbody3D.h"

namespace pf {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 toVec(b2Vec2 v) {
    return {v.x, v.y};
}

b2BodyType toB2(BodyType t) {
    switch (t) {
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

// Fixture user data: the collider, with bit 0 set when it has behaviours to tell of contacts.
Collider2D* colliderOf(b2Fixture* f) {
    // The tag bit must be cleared before the cast. A fixture with no user data yields null, which
    // the queries test for.
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer & ~uintptr_t(1));
}

// A layer outside 0 to 31 passes whatever the mask, which also keeps the shift in range. Layer 3
// passes mask 8 (bit 3) but not mask 4.
bool onLayer(const Collider2D& c, int mask) {
    int layer = c.gameObject().layer();
    return layer < 0 || layer > 31 || ((static_cast<unsigned>(mask) >> layer) & 1u);
}

// An object without a parent has depth 0; afterStep sorts by this to write parents before
// children.
int depthOf(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent())
        ++d;
    return d;
}

// The tree query reports fixtures whose boxes overlap, so TestPoint decides on the real shape. A
// collider made of several fixtures is listed once.
class PointQuery final : public b2QueryCallback {
  public:
    b2Vec2 point;
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
        if (f->TestPoint(point)) {
            Collider2D* c = colliderOf(f);
            if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        }
        return true;
    }
};

class CircleQuery final : public b2QueryCallback {
  public:
    b2CircleShape circle;
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = colliderOf(f);
        // Testing for a known collider first saves the exact overlap test for its further
        // fixtures.
        if (!c || std::find(found.begin(), found.end(), c) != found.end()) return true;
        b2Transform identity;
        identity.SetIdentity();
        // The circle's centre is already in world space, so its side of the test takes the
        // identity transform.
        if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            found.push_back(c);
        return true;
    }
};

/// Wakes the sleeping bodies that a trigger's fixture overlaps. Box2D updates no contact between a
/// sleeping body and a static one, so a trigger made, switched on or moved over a resting body would
/// otherwise never see it (nor push it, for a force zone).
class WakeQuery final : public b2QueryCallback {
  public:
    // Must be set before the query runs, as the callback reads its body and shape for each
    // fixture.
    b2Fixture* self = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        b2Body* b = f->GetBody();
        if (b == self->GetBody() || b->GetType() != b2_dynamicBody || b->IsAwake()) return true;
        if (b2TestOverlap(self->GetShape(), 0, f->GetShape(), 0, self->GetBody()->GetTransform(), b->GetTransform()))
            b->SetAwake(true);
        return true;
    }
};

class RayQuery final : public b2RayCastCallback {
  public:
    bool all = false;
    int mask = kAllLayers;
    bool triggers = true;
    float length = 0;
    std::vector<RaycastHit2D> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = colliderOf(f);
        // Box2D reads -1 as "ignore this fixture and go on", so a filtered collider doesn't
        // shorten the ray.
        if (!c || !onLayer(*c, mask) || (!triggers && f->IsSensor())) return -1;
        RaycastHit2D h{c, toVec(point), toVec(normal), fraction * length, fraction};
        if (all) {
            hits.push_back(h);
            // Returning 1 leaves the ray at full length, so farther fixtures are reported too, in
            // no particular order.
            return 1;
        }
        // Returning the fraction clips the ray there, so a later report can only be nearer and may
        // replace this one. With length 10, a hit at fraction 0.6 (distance 6) gives way to one at
        // 0.3 (distance 3).
        hits.assign(1, h);
        return fraction;
    }
};

} // namespace

// The component pointers in these lists are not owned. The hooks at the end of the file add and
// erase them, and a component must be erased before it dies.
struct Physics2D::Impl {
    explicit Impl(Game& g) : game(g), book(g) {
        world.SetContactListener(&book);
        b2BodyDef d;
        // A default definition gives a static body at the origin. It is the other side of joints
        // without a connected body, and is not in `bodies`.
        ground = world.CreateBody(&d);
    }

    Game& game;
    b2World world{b2Vec2(0, -9.81f)};
    ContactBook book;
    b2Body* ground = nullptr;
    std::vector<Rigidbody2D*> bodies; // creation order
    std::vector<Collider2D*> colliders;
    std::vector<Collider2D*> triggers; // the registered colliders that are or were triggers
    std::vector<Joint2D*> joints;
    std::vector<Component*> effectors;
    std::vector<Rigidbody3D*> bodies3d;
    std::vector<std::pair<int, Rigidbody2D*>> writeOrder;
    std::vector<b2Body*> kinematic;
    std::vector<Rigidbody2D*> moving; // with a movePosition or moveRotation for the next step
    uint64_t syncedSerial = 0;        // the game's transform serial when objects and bodies last agreed
    // Raised when something changed that may let a waiting joint be made; beforeStep clears it
    // once no active joint is left waiting.
    bool jointsPending = false;
    uint64_t steps = 0;
    float lastDt = 1.0f / 60.0f;
    bool timed = false;
    bool keepStarts = false;
    Physics2D::Timing timing;
    std::chrono::steady_clock::time_point stepStarted;

    // ---- bodies ----
    static Rigidbody2D* resolveBody(const Collider2D& c) {
        // Searches the collider's own object first, then its ancestors, so the nearest Rigidbody2D
        // wins. A disabled one still counts; a removed one does not.
        for (const GameObject* o = &c.gameObject(); o; o = o->parent())
            for (auto& comp : o->components())
                if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && !rb->removed()) return rb;
        return nullptr;
    }

    void ensureBody(Rigidbody2D& rb) {
        // The body is made once; later calls do nothing, so callers needn't check.
        if (rb.body_) return;
        GameObject& o = rb.gameObject();
        const Rigidbody2DDef& def = rb.def_;
        b2BodyDef d;
        d.type = toB2(def.bodyType);
        Vec2 p = o.position().xy();
        float angle = objectAngle(o);
        d.position = toB2(p);
        d.angle = angle * kDeg2Rad;
        if (def.bodyType != BodyType::Static) {
            d.linearVelocity = toB2(def.velocity);
            d.angularVelocity = def.angularVelocity * kDeg2Rad;
        }
        d.linearDamping = def.linearDrag;
        d.angularDamping = def.angularDrag;
        d.fixedRotation = def.fixedRotation;
        d.bullet = def.bullet;
        d.gravityScale = def.gravityScale;
        // A body whose component is inactive still exists in Box2D, but disabled;
        // bodyActiveChanged switches it on later.
        d.enabled = rb.isActiveAndEnabled();
        d.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        rb.body_ = world.CreateBody(&d);
        // Recording the pose and serial here keeps the next beforeStep from taking the object's
        // existing pose for a teleport.
        rb.serial_ = o.transformSerial();
        rb.writtenPosition_ = p;
        rb.writtenAngle_ = angle;
        bodies.push_back(&rb);
        jointsPending = true;
        applyMass(rb);
        // Colliders already in the world under this object now belong to this body.
        for (Collider2D* c : std::vector<Collider2D*>(colliders))
            if (c->carrier_ && c->rigidbody_ != &rb && resolveBody(*c) == &rb) {
                // Fixtures can't change bodies, so the collider is taken off its old carrier and
                // built again on this one. body_ is already set, so the attach doesn't come back
                // into creating it.
                detach(*c);
                attach(*c);
            }
    }

    /// The body's mass is authored; the fixtures only place its centre and shape its inertia.
    void applyMass(Rigidbody2D& rb) {
        b2Body* b = rb.body_;
        if (!b || b->GetType() != b2_dynamicBody) return;
        // Recomputes mass, centre and inertia from the fixtures, dropping the values set by an
        // earlier call; otherwise the scaling below would start from its own result.
        b->ResetMassData();
        bool dense = false;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            dense = dense || f->GetDensity() > 0;
        b2MassData md;
        b->GetMassData(&md);
        float m = rb.def_.mass;
        if (dense && md.mass > 0) {
            // Inertia grows in proportion to mass, so it is scaled by the same ratio. Fixtures
            // giving mass 2 and inertia 0.5 with an authored mass of 6 end up with inertia 1.5.
            md.I *= m / md.mass;
        } else {
            // With no dense fixture there is nothing to scale, so the centre goes to the body's
            // origin and the inertia is half m r squared: mass 4 gives 0.5.
            md.center.SetZero();
            md.I = 0.125f * m; // a disc of radius 0.5
        }
        md.mass = m;
        b->SetMassData(&md);
    }

    // Sets the body to the object's pose and leaves its velocity alone. Storing the serial at the
    // end marks this write as handled, so the next step doesn't apply it again.
    void teleport(Rigidbody2D& rb) {
        GameObject& o = rb.gameObject();
        Vec2 p = o.position().xy();
        float a = objectAngle(o);
        rb.body_->SetTransform(toB2(p), a * kDeg2Rad);
        // A sleeping body would not respond at its new place. A static body never wakes, so there
        // the bodies resting under its triggers are woken instead.
        if (rb.body_->GetType() != b2_staticBody) rb.body_->SetAwake(true);
        else
            for (Collider2D* c : rb.colliders_) wakeUnder(*c);
        rb.writtenPosition_ = p;
        rb.writtenAngle_ = a;
        rb.serial_ = o.transformSerial();
    }

    // Must run before the body is destroyed: Box2D destroys a body's joints along with it, which
    // would leave joint_ pointing at freed memory.
    void destroyJointsOf(b2Body* body) {
        for (Joint2D* j : joints)
            if (j->joint_ && (j->joint_->GetBodyA() == body || j->joint_->GetBodyB() == body)) {
                world.DestroyJoint(j->joint_);
                j->joint_ = nullptr;
            }
    }

    // Joint values worked out from body masses, such as spring stiffness, go stale when a mass or
    // body type changes.
    void refreshJointsOf(const Rigidbody2D& rb) {
        for (Joint2D* j : joints)
            if (j->joint_ && (j->joint_->GetBodyA() == rb.body_ || j->joint_->GetBodyB() == rb.body_))
                j->refresh();
    }

    // ---- colliders ----
    static bool goingAway(const Collider2D& c) { return c.removed() || c.gameObject().pendingDestroy(); }

    void attach(Collider2D& c) {
        // An attached or inactive collider is left as it is, so the hooks may call this freely.
        if (c.carrier_ || !c.isActiveAndEnabled()) return;
        // The collider joins the list once and stays there through detach, until colliderRemoved
        // erases it.
        if (!c.registered_) {
            c.registered_ = true;
            colliders.push_back(&c);
        }
        noteTrigger(c);
        GameObject& o = c.gameObject();
        Rigidbody2D* rb = resolveBody(c);
        if (rb) {
            // carrier_ is still null here, so when this makes the body, its loop over existing
            // colliders passes this one by.
            ensureBody(*rb);
            c.carrier_ = rb->body_;
        } else {
            // With no Rigidbody2D on the object or above it, the collider gets a static body of
            // its own at the object's pose; detach destroys it.
            b2BodyDef d;
            d.type = b2_staticBody;
            d.position = toB2(o.position().xy());
            d.angle = objectAngle(o) * kDeg2Rad;
            c.ownBody_ = world.CreateBody(&d);
            c.carrier_ = c.ownBody_;
        }
        c.rigidbody_ = rb;
        if (rb) rb->colliders_.push_back(&c);
        // Must come before makeFixtures, which stores listened_ in the fixtures' user data.
        // listened_ is also remembered so that detach takes back exactly what was counted here.
        c.contactMoments_ = ContactBook::contactMoments(c);
        c.listened_ = c.contactMoments_ != 0;
        if (c.listened_) book.listenerAdded();
        // Shapes are made in the frame of the object that carries the body, which is the
        // collider's own object when it has no Rigidbody2D.
        c.frame_ = shapeFrame(o, rb ? rb->gameObject() : o);
        c.serial_ = o.transformSerial();
        makeFixtures(c);
        if (rb) applyMass(*rb);
        wakeUnder(c);
    }

    // Only adds: a collider switched back to solid stays listed until it is removed. One not yet
    // registered is skipped here and noted when it is attached.
    void noteTrigger(Collider2D& c) {
        if (c.registered_ && c.isTrigger_ && std::find(triggers.begin(), triggers.end(), &c) == triggers.end())
            triggers.push_back(&c);
    }

    void wakeUnder(const Collider2D& c) {
        // A disabled body's fixtures have no entry in the broad phase, so asking for their boxes
        // below would be invalid.
        if (!c.isTrigger_ || !c.carrier_ || !c.carrier_->IsEnabled()) return;
        WakeQuery q;
        for (b2Fixture* f : c.fixtures_) {
            q.self = f;
            world.QueryAABB(&q, f->GetAABB(0));
        }
    }

    void makeFixtures(Collider2D& c) {
        Collider2D::ShapeList shapes;
        c.makeShapes(c.frame_, shapes);
        b2FixtureDef fd;
        fd.friction = c.friction_;
        fd.restitution = c.bounciness_;
        fd.density = c.density_;
        fd.isSensor = c.isTrigger_;
        // Bit 0 of an aligned pointer is zero and free to carry the flag; colliderOf masks it off
        // again.
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c) | (c.listened_ ? 1 : 0);
        for (auto& s : shapes) {
            fd.shape = s.get();
            // CreateFixture copies the shape, so the list may die at the end of this method.
            c.fixtures_.push_back(c.carrier_->CreateFixture(&fd));
        }
    }

    // carrier_ must still be set, since the fixtures are destroyed through it.
    void destroyFixtures(Collider2D& c) {
        for (b2Fixture* f : c.fixtures_)
            c.carrier_->DestroyFixture(f);
        c.fixtures_.clear();
    }

    void detach(Collider2D& c) {
        if (!c.carrier_) return;
        // Fixtures go first, while carrier_ is still valid. Destroying them ends their contacts,
        // which reaches the ContactBook through EndContact.
        destroyFixtures(c);
        if (c.ownBody_) world.DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
        c.carrier_ = nullptr;
        if (c.listened_) book.listenerRemoved();
        Rigidbody2D* rb = c.rigidbody_;
        c.rigidbody_ = nullptr;
        if (!rb) return;
        std::erase(rb->colliders_, &c);
        // The fixtures left behind now decide the centre and inertia, so these are worked out
        // again unless the body is itself being removed.
        if (rb->body_ && !rb->removed()) applyMass(*rb);
    }

    void remake(Collider2D& c) {
        if (!c.carrier_) return;
        // A change of parents or of rigid bodies may have given the collider another body. Then it
        // needs a full detach and attach; otherwise new fixtures on the same carrier are enough.
        if (resolveBody(c) != c.rigidbody_) {
            detach(c);
            attach(c);
            return;
        }
        destroyFixtures(c);
        GameObject& o = c.gameObject();
        c.frame_ = shapeFrame(o, c.rigidbody_ ? c.rigidbody_->gameObject() : o);
        makeFixtures(c);
        if (c.rigidbody_) applyMass(*c.rigidbody_);
        wakeUnder(c);
    }

    // ---- joints ----
    void tryCreate(Joint2D& j) {
        // Each early return below leaves joint_ null, and beforeStep tries again at the next step
        // for as long as the joint is active.
        if (j.joint_ || !j.isActiveAndEnabled()) return;
        Rigidbody2D* own = j.attachedRigidbody();
        if (!own || !own->body_) return;
        Rigidbody2D* other = nullptr;
        b2Body* otherBody = ground;
        // An id that no longer leads to a live body means the partner is gone or not ready. The
        // joint then waits rather than being pinned to the world.
        if (j.connectedBody_.id()) {
            other = j.connectedBody_.get();
            if (!other || other->removed() || !other->body_) return;
            otherBody = other->body_;
        }
        // Box2D can't join a body to itself.
        if (otherBody == own->body_) return;
        Joint2D::Bodies b{};
        b.own = own->body_;
        b.connected = otherBody;
        b.anchorWorld = j.anchorWorld();
        // Runs at the first entry only. The connected anchor is settled before configure, which
        // receives both world anchors and may measure between them.
        if (!j.configured_) {
            if (j.autoConfigureConnectedAnchor_)
                j.connectedAnchor_ = other
                                         ? other->gameObject().inverseTransformPoint(Vec3(b.anchorWorld)).xy()
                                         : b.anchorWorld;
            b.connectedAnchorWorld = j.connectedAnchorWorld();
            j.configure(b);
            j.configured_ = true;
        }
        // Worked out for every entry, because the block above is skipped when the joint comes
        // back.
        b.connectedAnchorWorld = j.connectedAnchorWorld();
        // Turns a world point into a body's frame by undoing position and rotation only, as Box2D
        // bodies have no scale. For an object at (1, 0) turned 90 degrees, the world point (1, 2)
        // becomes (2, 0). Without an object the point stays as it is, since the ground body sits
        // at the origin.
        auto local = [](const GameObject* o, Vec2 w) {
            if (!o) return w;
            Vec2 d = w - o->position().xy();
            float a = -objectAngle(*o) * kDeg2Rad;
            return Vec2{std::cos(a) * d.x - std::sin(a) * d.y, std::sin(a) * d.x + std::cos(a) * d.y};
        };
        b.localAnchorOwn = local(&own->gameObject(), b.anchorWorld);
        b.localAnchorConnected = local(other ? &other->gameObject() : nullptr, b.connectedAnchorWorld);
        j.joint_ = j.createJoint(world, b);
    }

    void dropJoint(Joint2D& j) {
        if (!j.joint_) return;
        world.DestroyJoint(j.joint_);
        j.joint_ = nullptr;
    }

    // ---- the step ----
    void beforeStep(float dt) {
        // Poses written by code since the last step are teleports; with none written there is nothing to
        // check.
        const bool written = game.lastTransformSerial() != syncedSerial;
        // Disabled bodies are passed over here; bodyActiveChanged teleports them when they are
        // switched on.
        if (written)
            for (Rigidbody2D* rb : bodies)
                if (rb->body_->IsEnabled() && rb->gameObject().transformSerial() != rb->serial_)
                    teleport(*rb);
        // Comes after the teleports, so a queued move starts from the pose that code has just
        // written.
        for (Rigidbody2D* rb : moving)
            applyMoves(*rb, dt);
        moving.clear();
        if (written)
            for (Collider2D* c : colliders) {
                if (!c->carrier_) continue;
                GameObject& o = c->gameObject();
                uint64_t s = o.transformSerial();
                if (s == c->serial_) continue;
                c->serial_ = s;
                // Fixtures are rebuilt only when the frame their shapes were made in has really
                // changed. A new serial alone, as when the whole body moved, is not enough.
                if (!shapeFrame(o, c->rigidbody_ ? c->rigidbody_->gameObject() : o).near(c->frame_))
                    remake(*c);
                // A collider without a Rigidbody2D has nobody else to move its static body, so it
                // follows the object here.
                if (c->ownBody_) {
                    c->ownBody_->SetTransform(toB2(o.position().xy()), objectAngle(o) * kDeg2Rad);
                    wakeUnder(*c);
                }
            }
        // The flag is cleared first and raised again by any active joint that still couldn't be
        // made, for example because its partner has no body yet.
        if (jointsPending) {
            jointsPending = false;
            for (Joint2D* j : joints) {
                if (!j->joint_) tryCreate(*j);
                if (!j->joint_ && j->isActiveAndEnabled()) jointsPending = true;
            }
        }
        // Forces must be added before the step that uses them; the contacts they rely on are those
        // left by the previous step.
        for (Component* e : effectors)
            if (e->isActiveAndEnabled()) applyEffector(*e);
        // 3D bodies take no part in the Box2D world: they integrate themselves here with their own
        // gravity.
        Vec3 g3 = game.gravity3d();
        for (Rigidbody3D* b : bodies3d)
            if (b->isActiveAndEnabled()) b->integrate(dt, g3);
    }

    void applyMoves(Rigidbody2D& rb, float dt) {
        // Lets the body be queued again for the following step.
        rb.moveQueued_ = false;
        b2Body* b = rb.body_;
        // A move meant for a disabled body is dropped, not kept until it is enabled.
        if (!b || !b->IsEnabled()) {
            rb.moveTarget_.reset();
            rb.rotateTarget_.reset();
            return;
        }
        if (rb.moveTarget_) {
            if (b->GetType() == b2_kinematicBody) {
                // A kinematic body travels to its target during the step, so it can push what lies
                // between: from x 1 to x 1.5 with dt 0.02 takes a velocity of 25. Its own velocity
                // is saved first, and afterStep puts it back.
                if (!rb.kinematicRestore_) rb.kinematicRestore_ = toVec(b->GetLinearVelocity());
                b->SetLinearVelocity(toB2((*rb.moveTarget_ - toVec(b->GetPosition())) / dt));
            } else {
                // Other bodies jump straight to the target and keep their velocity; sleeping ones
                // are woken to react to the new place.
                b->SetTransform(toB2(*rb.moveTarget_), b->GetAngle());
                b->SetAwake(true);
            }
            rb.moveTarget_.reset();
        }
        if (rb.rotateTarget_) {
            float target = *rb.rotateTarget_ * kDeg2Rad;
            if (b->GetType() == b2_kinematicBody) {
                if (!rb.kinematicRestoreSpin_) rb.kinematicRestoreSpin_ = b->GetAngularVelocity();
                b->SetAngularVelocity((target - b->GetAngle()) / dt);
            } else {
                b->SetTransform(b->GetPosition(), target);
                b->SetAwake(true);
            }
            rb.rotateTarget_.reset();
        }
    }

    void afterStep() {
        writeOrder.clear();
        kinematic.clear();
        for (Rigidbody2D* rb : bodies) {
            b2Body* b = rb->body_;
            if (b->GetType() == b2_kinematicBody) {
                // The velocity set by applyMoves was for one step only; left in place, the body
                // would drift on past its target.
                if (rb->kinematicRestore_) b->SetLinearVelocity(toB2(*rb->kinematicRestore_));
                if (rb->kinematicRestoreSpin_) b->SetAngularVelocity(*rb->kinematicRestoreSpin_);
                if (b->IsEnabled()) kinematic.push_back(b);
            }
            rb->kinematicRestore_.reset();
            rb->kinematicRestoreSpin_.reset();
            // Static bodies aren't moved by the step, so there is no pose to write back.
            if (b->IsEnabled() && b->GetType() != b2_staticBody)
                writeOrder.emplace_back(depthOf(rb->gameObject()), rb);
        }
        // Parents first, so a child body is written against its parent's new pose. A stable insertion
        // sort: the list is short and nearly in order, and std::stable_sort would take a heap buffer.
        for (size_t i = 1; i < writeOrder.size(); ++i)
            for (size_t j = i; j > 0 && writeOrder[j].first < writeOrder[j - 1].first; --j)
                std::swap(writeOrder[j], writeOrder[j - 1]);
        for (auto& [depth, rb] : writeOrder) {
            Vec2 p = toVec(rb->body_->GetPosition());
            float a = rb->body_->GetAngle() * kRad2Deg;
            GameObject& o = rb->gameObject();
            // A body that didn't move is skipped. A child body also needs an unchanged serial,
            // because writing its parent has just carried its object along and the object must be
            // put back on its body.
            if (p == rb->writtenPosition_ && a == rb->writtenAngle_ &&
                (depth == 0 || o.transformSerial() == rb->serial_))
                continue;
            writeObjectPose(o, p, a);
            rb->writtenPosition_ = p;
            rb->writtenAngle_ = a;
            rb->serial_ = o.transformSerial();
            // The colliders' serials follow the pose written here, so beforeStep won't mistake it
            // for a change made by code.
            for (Collider2D* c : rb->colliders_)
                c->serial_ = &c->gameObject() == &o ? rb->serial_ : c->gameObject().transformSerial();
        }
        // Taken after the last pose is written, so that with no further writes the next beforeStep
        // skips its checks.
        syncedSerial = game.lastTransformSerial();
        book.afterStep(world, kinematic, triggers);
    }

    // ---- force zones ----
    std::vector<b2Body*> touching; // scratch of bodiesTouching, kept for its room

    // Returns the shared scratch list, valid only until the next call. A body that touches through
    // several fixtures is listed once, so a zone pushes it once.
    const std::vector<b2Body*>& bodiesTouching(const GameObject& o) {
        std::vector<b2Body*>& out = touching;
        out.clear();
        for (auto& comp : o.components()) {
            auto* c = dynamic_cast<Collider2D*>(comp.get());
            if (!c) continue;
            for (b2Fixture* f : c->fixtures_) {
                for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next) {
                    b2Contact* k = e->contact;
                    if (!k->IsTouching()) continue;
                    // The contact list belongs to the whole body, so contacts of its other
                    // fixtures turn up as well; they give null and are skipped.
                    b2Fixture* other = k->GetFixtureA() == f
                                           ? k->GetFixtureB()
                                           : (k->GetFixtureB() == f ? k->GetFixtureA() : nullptr);
                    if (!other) continue;
                    b2Body* b = other->GetBody();
                    if (b->GetType() == b2_dynamicBody && b != f->GetBody() &&
                        std::find(out.begin(), out.end(), b) == out.end())
                        out.push_back(b);
                }
            }
        }
        return out;
    }

    void applyEffector(Component& e) {
        if (auto* area = dynamic_cast<AreaEffector2D*>(&e)) {
            Vec2 force = area->forceDirection() * area->forceMagnitude;
            for (b2Body* b : bodiesTouching(e.gameObject())) {
                // Drag is multiplied by mass so that it slows every body alike: drag 2, mass 3 and
                // speed 4 give a force of 24, a deceleration of 8 whatever the mass. The zone's
                // own force isn't scaled, so heavier bodies gain speed more slowly.
                b2Vec2 f = toB2(force) - area->drag * b->GetMass() * b->GetLinearVelocity();
                b->ApplyForceToCenter(f, true);
                if (area->angularDrag != 0)
                    b->ApplyTorque(-area->angularDrag * b->GetInertia() * b->GetAngularVelocity(), true);
            }
        } else if (auto* point = dynamic_cast<PointEffector2D*>(&e)) {
            for (b2Body* b : bodiesTouching(e.gameObject())) {
                // The force is asked for at each body's centre of mass, since it depends on where
                // the body is; drag works as for an area zone.
                b2Vec2 f = toB2(point->forceAt(toVec(b->GetWorldCenter()))) -
                           point->drag * b->GetMass() * b->GetLinearVelocity();
                b->ApplyForceToCenter(f, true);
                if (point->angularDrag != 0)
                    b->ApplyTorque(-point->angularDrag * b->GetInertia() * b->GetAngularVelocity(), true);
            }
        }
    }

    // ---- queries ----
    std::vector<Collider2D*> pointQuery(Vec2 p) {
        PointQuery q;
        q.point = toB2(p);
        b2AABB box;
        // The small margin only gathers candidates; PointQuery still tests the exact point.
        box.lowerBound = toB2(p - Vec2{0.001f, 0.001f});
        box.upperBound = toB2(p + Vec2{0.001f, 0.001f});
        world.QueryAABB(&q, box);
        return std::move(q.found);
    }

    static bool usable(const Collider2D& c, int mask, bool triggers) {
        return c.isActiveAndEnabled() && onLayer(c, mask) && (triggers || !c.isTrigger());
    }
};

Physics2D::Physics2D(Game& game) : impl_(std::make_unique<Impl>(game)) {}
Physics2D::~Physics2D() = default;

void Physics2D::startAfresh() {
    const Impl& old = *impl_;
    // Live components hold pointers into the old world, so it is replaced only when none are
    // registered.
    if (!old.bodies.empty() || !old.colliders.empty() || !old.joints.empty() || !old.effectors.empty() ||
        !old.bodies3d.empty())
        return;
    auto fresh = std::make_unique<Impl>(old.game);
    fresh->world.SetGravity(old.world.GetGravity());
    fresh->steps = old.steps;
    fresh->lastDt = old.lastDt;
    fresh->syncedSerial = old.syncedSerial;
    // Destroys the old Impl, and `old` with it, so everything carried over has to be copied before
    // this.
    impl_ = std::move(fresh);
}

void Physics2D::setGravity(Vec2 g) {
    impl_->world.SetGravity(toB2(g));
    // Sleeping bodies aren't simulated and would hang where they are under the new gravity.
    for (Rigidbody2D* rb : impl_->bodies)
        if (rb->body_->GetType() == b2_dynamicBody) rb->body_->SetAwake(true);
}

Vec2 Physics2D::gravity() const {
    return toVec(impl_->world.GetGravity());
}

namespace {
using Clock = std::chrono::steady_clock;
double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}
} // namespace

void Physics2D::step(float dt) {
    if (dt <= 0) return;
    Impl& m = *impl_;
    if (!m.timed) {
        m.lastDt = dt;
        m.beforeStep(dt);
        // Start poses are taken after beforeStep, so they include teleports and moves made by
        // jumps. They are tagged with the number this step will have: after 41 finished steps the
        // tag is 42.
        if (m.keepStarts)
            for (Rigidbody2D* rb : m.bodies) {
                b2Body* b = rb->body_;
                if (!b->IsEnabled() || b->GetType() == b2_staticBody) continue;
                rb->stepFrom_ = toVec(b->GetPosition());
                rb->stepFromAngle_ = b->GetAngle() * kRad2Deg;
                rb->stepFromStep_ = m.steps + 1;
            }
        m.world.Step(dt, kVelocityIterations, kPositionIterations);
        ++m.steps;
        m.afterStep();
        return;
    }
    // Four clock reads a step: the engine's share runs from here to the end of the notices.
    m.stepStarted = Clock::now();
    m.lastDt = dt;
    m.beforeStep(dt);
    auto t1 = Clock::now();
    m.world.Step(dt, kVelocityIterations, kPositionIterations);
    m.timing.box2dSeconds += secondsBetween(t1, Clock::now());
    ++m.steps;
    m.afterStep();
    ++m.timing.steps;
}

void Physics2D::deliverNotices() {
    impl_->book.deliver();
    // The span runs from the start of the latest step and includes Box2D's share, so it expects
    // one delivery for each step.
    if (impl_->timed) impl_->timing.engineSeconds += secondsBetween(impl_->stepStarted, Clock::now());
}

void Physics2D::keepStepStarts(bool on) { impl_->keepStarts = on; }

void Physics2D::measureTime(bool on) {
    impl_->timed = on;
    // Totals are cleared when switching off as well as on, so read them before switching off.
    impl_->timing = {};
}

const Physics2D::Timing& Physics2D::timing() const { return impl_->timing; }

Collider2D* Physics2D::pick(Vec2 world) {
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (Collider2D* c : impl_->pointQuery(world)) {
        if (!c->isActiveAndEnabled() || c->gameObject().layer() == kIgnorePointerLayer) continue;
        float z = c->gameObject().position().z;
        // The lowest z wins, and at equal z the higher id: of ids 5 and 9 at the same z, 9 is
        // picked.
        if (!best || z < bestZ || (z == bestZ && c->id() > best->id())) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

Collider2D* Physics2D::overlapPoint(Vec2 world, int layerMask, bool hitTriggers) {
    // Takes the first usable collider in the order Box2D reports them; unlike pick, z plays no
    // part.
    for (Collider2D* c : impl_->pointQuery(world))
        if (Impl::usable(*c, layerMask, hitTriggers)) return c;
    return nullptr;
}

std::vector<Collider2D*> Physics2D::overlapPointAll(Vec2 world, int layerMask, bool hitTriggers) {
    auto found = impl_->pointQuery(world);
    std::erase_if(found, [&](Collider2D* c) { return !Impl::usable(*c, layerMask, hitTriggers); });
    return found;
}

std::vector<Collider2D*> Physics2D::overlapCircle(Vec2 centre, float radius, int layerMask,
                                                  bool hitTriggers) {
    CircleQuery q;
    q.circle.m_p = toB2(centre);
    q.circle.m_radius = std::max(radius, 0.0f);
    b2AABB box;
    box.lowerBound = toB2(centre - Vec2{radius, radius});
    box.upperBound = toB2(centre + Vec2{radius, radius});
    impl_->world.QueryAABB(&q, box);
    // Mask, trigger and activity filters come after the geometry test, as in the point queries.
    std::erase_if(q.found, [&](Collider2D* c) { return !Impl::usable(*c, layerMask, hitTriggers); });
    return std::move(q.found);
}

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                bool hitTriggers) {
    Vec2 d = direction.normalized();
    // Box2D needs a ray of non-zero length. Writing the test as !(distance > 0) also turns away
    // NaN.
    if (d.sqrMagnitude() == 0 || !(distance > 0)) return {};
    RayQuery q;
    q.mask = layerMask;
    q.triggers = hitTriggers;
    q.length = distance;
    impl_->world.RayCast(&q, toB2(origin), toB2(origin + d * distance));
    return q.hits.empty() ? RaycastHit2D{} : q.hits.front();
}

std::vector<RaycastHit2D> Physics2D::raycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                                bool hitTriggers) {
    Vec2 d = direction.normalized();
    if (d.sqrMagnitude() == 0 || !(distance > 0)) return {};
    RayQuery q;
    q.all = true;
    q.mask = layerMask;
    q.triggers = hitTriggers;
    q.length = distance;
    impl_->world.RayCast(&q, toB2(origin), toB2(origin + d * distance));
    // Sorting by distance first means the hit kept for each collider is its nearest. Hits A 0.6, B
    // 0.4 and A 0.2 come out as A 0.2 and B 0.4.
    std::stable_sort(q.hits.begin(), q.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    std::vector<RaycastHit2D> out;
    for (auto& h : q.hits)
        if (std::none_of(out.begin(), out.end(), [&](auto& o) { return o.collider == h.collider; }))
            out.push_back(h);
    return out;
}

size_t Physics2D::colliderCount() const {
    // The list also holds colliders that are switched off for now, so only those in the world are
    // counted.
    return static_cast<size_t>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                             [](Collider2D* c) { return c->inWorld(); }));
}
size_t Physics2D::bodyCount() const {
    return impl_->bodies.size();
}
size_t Physics2D::jointCount() const {
    return static_cast<size_t>(impl_->world.GetJointCount());
}
uint64_t Physics2D::stepCount() const {
    return impl_->steps;
}
float Physics2D::lastStep() const {
    return impl_->lastDt;
}

// ---- component hooks ----

void Physics2D::bodyActiveChanged(Rigidbody2D& rb) {
    if (rb.removed()) return;
    bool on = rb.isActiveAndEnabled();
    // A body made here already has the right enabled state, so the next test returns.
    if (on) impl_->ensureBody(rb);
    if (!rb.body_ || rb.body_->IsEnabled() == on) return;
    rb.body_->SetEnabled(on);
    // Poses written while the body was off were ignored by beforeStep and are caught up here.
    if (on && rb.gameObject().transformSerial() != rb.serial_) impl_->teleport(rb);
}

void Physics2D::bodyRemoved(Rigidbody2D& rb) {
    if (!rb.body_) return;
    impl_->destroyJointsOf(rb.body_);
    std::vector<Collider2D*> moved;
    // Runs over a copy, because detach erases from rb.colliders_.
    for (Collider2D* c : std::vector<Collider2D*>(rb.colliders_)) {
        impl_->detach(*c);
        if (!Impl::goingAway(*c)) moved.push_back(c);
    }
    impl_->world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    std::erase(impl_->bodies, &rb);
    std::erase(impl_->moving, &rb);
    // Joints that lost their body may be made again later, if a new one turns up.
    impl_->jointsPending = true;
    // They fall back to an ancestor's body, or a static one of their own.
    for (Collider2D* c : moved)
        impl_->attach(*c);
}

void Physics2D::bodyTypeChanged(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b) return;
    b->SetType(toB2(rb.def_.bodyType));
    if (b->IsEnabled()) {
        // SetType drops the body's contacts but finds new ones only after the next step; going through
        // disabled has them found at its start, so a contact that goes on gives no exit and enter.
        b->SetEnabled(false);
        b->SetEnabled(true);
    }
    // Speed gained as a dynamic body would otherwise carry on for good, as neither forces nor
    // contacts slow a kinematic one.
    if (rb.def_.bodyType == BodyType::Kinematic) {
        b->SetLinearVelocity({0, 0});
        b->SetAngularVelocity(0);
    }
    impl_->applyMass(rb);
    if (rb.def_.bodyType != BodyType::Static) b->SetAwake(true);
    impl_->refreshJointsOf(rb);
}

void Physics2D::bodyMassChanged(Rigidbody2D& rb) {
    if (!rb.body_) return;
    impl_->applyMass(rb);
    impl_->refreshJointsOf(rb);
}

void Physics2D::colliderActiveChanged(Collider2D& c) {
    if (c.isActiveAndEnabled() && !c.removed()) {
        impl_->attach(c);
        return;
    }
    impl_->detach(c);
    // A collider that is only switched off leaves its exit notices to the usual delivery. One
    // going away for good can't wait, because its id may lead nowhere by then. Detaching first has
    // already ended its contacts.
    if (Impl::goingAway(c)) impl_->book.colliderGone(c);
}

void Physics2D::colliderRemoved(Collider2D& c) {
    impl_->detach(c);
    impl_->book.colliderGone(c);
    std::erase(impl_->colliders, &c);
    std::erase(impl_->triggers, &c);
    c.registered_ = false;
}

void Physics2D::colliderChanged(Collider2D& c) {
    impl_->remake(c);
}

void Physics2D::colliderTriggerSet(Collider2D& c) {
    impl_->noteTrigger(c);
}

void Physics2D::jointActiveChanged(Joint2D& j) {
    if (!j.registered_) {
        j.registered_ = true;
        impl_->joints.push_back(&j);
    }
    // A joint is taken out at once but put in only at the start of the next step, when both bodies
    // may have been made.
    impl_->jointsPending = true;
    if (!j.isActiveAndEnabled() || j.removed()) impl_->dropJoint(j);
}

void Physics2D::jointRemoved(Joint2D& j) {
    impl_->dropJoint(j);
    std::erase(impl_->joints, &j);
    j.registered_ = false;
}

void Physics2D::jointChanged(Joint2D& j) {
    // configured_ stays set, so the remade joint keeps the anchors and distance settled at its
    // first entry.
    impl_->dropJoint(j);
    impl_->jointsPending = true;
}

void Physics2D::bodyMoveQueued(Rigidbody2D& rb) {
    // The targets are held by the body itself, so one entry in the list covers both a move and a
    // rotation.
    if (rb.moveQueued_) return;
    rb.moveQueued_ = true;
    impl_->moving.push_back(&rb);
}

void Physics2D::effectorAdded(Component& e) {
    impl_->effectors.push_back(&e);
}
void Physics2D::effectorRemoved(Component& e) {
    std::erase(impl_->effectors, &e);
}
void Physics2D::body3dAdded(Rigidbody3D& b) {
    impl_->bodies3d.push_back(&b);
}
void Physics2D::body3dRemoved(Rigidbody3D& b) {
    std::erase(impl_->bodies3d, &b);
}

} // namespace pf
