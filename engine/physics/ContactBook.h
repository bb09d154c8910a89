#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/Math.h"

namespace pf {

class Game;
class Collider2D;

/// Keeps count of which colliders touch. Box2D's callbacks only count here; after the step the changes
/// become enter / exit notices and lasting contacts stay notices, delivered once the world is unlocked.
/// A contact that ends and starts again within one step (a collider remade, a body switched kind) gives
/// no notice. Colliders are named by id, so one freed between the step and the delivery is skipped.
/// Its lists keep their room from step to step: a steady scene makes no heap allocation.
class ContactBook final : public b2ContactListener {
  public:
    explicit ContactBook(Game& game) : game_(game) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    /// After a world step: trigger overlaps Box2D leaves out (a kinematic body against a static or
    /// kinematic one), contact points, then this step's notices. `triggers` holds every collider in the
    /// world that is a trigger (others too, and ones gone out of the world, are passed over).
    void afterStep(b2World& world, const std::vector<b2Body*>& kinematicBodies,
                   const std::vector<Collider2D*>& triggers);
    /// Hands the queued notices to the started behaviours of both sides.
    void deliver();
    /// The collider is going away for good: the other side of each of its contacts is told at once.
    void colliderGone(const Collider2D& c);
    [[nodiscard]] size_t pairCount() const { return pairs_.size(); }

    /// The contact moments (moment::k…) that behaviours on the collider's object, or its body's, have
    /// code for; 0 when nothing there is told of contacts.
    [[nodiscard]] static uint32_t contactMoments(const Collider2D& c);
    /// Counts the colliders in the world that have listeners; with none, contact points are not gathered.
    void listenerAdded() { ++listeners_; }
    void listenerRemoved() { --listeners_; }

  private:
    using Key = std::pair<uint64_t, uint64_t>; // collider ids, lower first
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
        }
    };
    /// The points of one pair: a few in place (a Box2D contact has two at most), more on the heap.
    class Points {
      public:
        void clear() {
            size_ = 0;
            more_.clear();
        }
        void push(Vec2 p) {
            if (size_ < inPlace_.size()) inPlace_[size_++] = p;
            else more_.push_back(p);
        }
        template <class F> void forEach(F&& f) const {
            for (size_t i = 0; i < size_; ++i) f(inPlace_[i]);
            for (Vec2 p : more_) f(p);
        }

      private:
        std::array<Vec2, 4> inPlace_{};
        size_t size_ = 0;
        std::vector<Vec2> more_;
    };
    struct Pair {
        int count = 0; ///< touching Box2D contacts, plus one for an overlap found by hand
        bool reported = false;
        bool sensor = false;
        bool dirty = false;
        uint32_t wants = 0; ///< the contact moments either side has code for
        Vec2 relativeVelocity; ///< of the higher id's body relative to the lower's, at the start
        Vec2 normal;           ///< from the lower id's collider towards the higher's
        Points points;
        uint64_t pointsStep = 0, stayStep = 0;
    };
    enum class Kind { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerExit };
    struct Notice {
        Kind kind;
        Key key;
        Vec2 relativeVelocity, normal;
        uint32_t firstPoint = 0, pointCount = 0; ///< in the step's point list
    };
    struct Found {
        Key key;
        b2Fixture* a;
        b2Fixture* b;
        bool operator<(const Found& o) const { return key < o.key; }
    };

    void touch(b2Fixture* fa, b2Fixture* fb, int delta, b2Contact* contact);
    /// A behaviour may have been added since the collider entered the world: looked at again when a
    /// contact starts.
    uint32_t momentsNow(Collider2D& c);
    void touchKey(const Key& k, int delta);
    void markDirty(const Key& k, Pair& p);
    void findHandOverlaps(b2World& world, const std::vector<b2Body*>& kinematicBodies,
                          const std::vector<Collider2D*>& triggers);
    void collectPoints(b2World& world);
    void queue(Kind kind, const Key& k, const Pair& p, bool withPoints);
    void deliverOne(const Notice& n, std::span<const Vec2> points);
    void deliverSide(Kind kind, Collider2D& self, Collider2D& other, Vec2 relativeVelocity, Vec2 normal,
                     std::span<const Vec2> points);

    Game& game_;
    std::unordered_map<Key, Pair, KeyHash> pairs_;
    std::vector<Key> dirty_;
    std::vector<Key> handOverlaps_; // sorted
    std::vector<Notice> notices_;
    std::vector<Vec2> noticePoints_;
    // Scratch lists of one step, kept for their room: swapped in and out, never moved away.
    std::vector<Found> found_;
    std::vector<Key> foundKeys_;
    std::vector<b2Fixture*> queried_;
    std::vector<Key> stays_;
    std::vector<Notice> delivering_;
    std::vector<Vec2> deliveringPoints_;
    std::vector<Key> goneKeys_;
    uint64_t step_ = 0;
    size_t listeners_ = 0;
};

} // namespace pf
