/*
 * Shows whether a level ball can be played. awake() first makes the ball inert, then turns the
 * number in its parent's name into the settings key levelName and has UnLockLevels() apply the
 * open or locked look through setLook(). A missing part of the ball throws, while missing hands
 * are passed over.
 */
#include "flip/LockedLevels.h"

#include <charconv>

#include "engine/Game.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace pf {

namespace {
constexpr Color kInert{0.7f, 0.7f, 0.7f, 0.7f};
constexpr Color kLockedBall{0.6f, 0.6f, 0.6f, 0.8f};
constexpr Color kLockedParts{0.7f, 0.7f, 0.7f, 0.9f};

template <class T> T& part(GameObject& o, const char* what) {
    if (T* t = o.getComponent<T>()) return *t;
    throw MissingReference(std::string("the level ball has no ") + what);
}

GameObject& lockMark(GameObject& ball) {
    if (GameObject* m = ball.child(1)) return *m;
    throw MissingReference("the level ball has no lock mark");
}

TextMesh& label(GameObject& ball) {
    if (auto* t = ball.getComponentInChildren<TextMesh>(true)) return *t;
    throw MissingReference("the level ball has no label");
}

/// A whole decimal number, sign allowed, as the level's parent is named ("07" is 7).
bool parseLevel(const std::string& s, int& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars accepts a minus sign but no plus, so a leading '+' is stepped over and "+7" reads
    // as 7.
    if (b != e && *b == '+') ++b;
    auto [end, ec] = std::from_chars(b, e, out);
    return b != e && ec == std::errc() && end == e;
}
} // namespace

void LockedLevels::awake() {
    GameObject& ball = gameObject();
    part<CircleCollider2D>(ball, "CircleCollider2D").setEnabled(false);
    part<Rigidbody2D>(ball, "Rigidbody2D").setBodyType(BodyType::Kinematic);
    label(ball).setEnabled(false);
    part<SpriteRenderer>(ball, "SpriteRenderer").color = kInert;
    lockMark(ball).setActive(false);
    GameObject* holder = ball.parent();
    int n = 0;
    // Without a numbered parent the ball keeps the inert look set above, with its lock mark
    // hidden.
    if (!holder || !parseLevel(holder->name(), n)) return;
    // Built from the parsed number, not the raw name, so a parent named "07" gives the key "Level
    // 7".
    levelName = "Level " + std::to_string(n);
    UnLockLevels();
}

// Reads the setting afresh on each call, so calling it after a change brings the ball up to date.
void LockedLevels::UnLockLevels() {
    setLook(game().settings().getInt(levelName) == 1);
}

void LockedLevels::setLook(bool open) {
    GameObject& ball = gameObject();
    part<CircleCollider2D>(ball, "CircleCollider2D").setEnabled(open);
    part<Rigidbody2D>(ball, "Rigidbody2D").setBodyType(open ? BodyType::Dynamic : BodyType::Kinematic);
    label(ball).setEnabled(open);
    GameObject& mark = lockMark(ball);
    mark.setActive(!open);
    if (open) {
        part<SpriteRenderer>(ball, "SpriteRenderer").color = Color::white();
        return;
    }
    part<SpriteRenderer>(ball, "SpriteRenderer").color = kLockedBall;
    part<SpriteRenderer>(mark, "lock mark sprite").color = kLockedParts;
    GameObject* holder = ball.parent();
    // Children 1 and 2 of the parent are the hands, as in LevelSelection::start().
    for (int i : {1, 2})
        if (GameObject* h = holder ? holder->child(i) : nullptr)
            if (auto* sr = h->getComponent<SpriteRenderer>()) sr->color = kLockedParts;
}

} // namespace pf
