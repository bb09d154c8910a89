#pragma once
#include <array>
#include <string>
#include <vector>

namespace pf {

/// What a track drives on its target object.
enum class AnimProperty {
    Position,         ///< local position (x, y, z)
    Rotation,         ///< local Euler angles in degrees
    Scale,            ///< local scale
    Tint,             ///< colour of the SpriteRenderer, UIImage and UIText on the target
    AnchoredPosition, ///< RectTransform::anchoredPosition (x, y)
    Active,           ///< the object's active flag; stepped, never blended
};

struct AnimKey {
    float time = 0;
    std::array<float, 4> value{};
};

/// Keys of one property of one object (the animator's own, or a descendant by child path).
struct AnimTrack {
    std::string path; ///< "" for the animator's object, else "Child/Grandchild"
    AnimProperty property = AnimProperty::Position;
    std::vector<AnimKey> keys; ///< in time order
    /// The value at time t: linear between keys, the first key's before it, the last key's after it.
    [[nodiscard]] std::array<float, 4> sample(float t) const;
};

/// A call made when the clip passes `time`: the operation `op` of the `type` component on the
/// animator's object (or the descendant at `path`).
struct AnimEvent {
    float time = 0;
    std::string path;
    std::string type;
    std::string op;
    std::string arg;
};

struct AnimState {
    std::string name;
    float length = 0; ///< seconds
    bool loop = false;
    float speed = 1;
    int next = -1; ///< state entered when a non-looping clip ends; -1 stays on the last pose
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events; ///< in time order
};

/// Leaves `from` (or any state when from is -1) for `to` when `trigger` is set.
struct AnimTransition {
    int from = -1;
    std::string trigger;
    int to = 0;
};

/// A state machine of animation clips, read from assets/animations/NAME.json.
struct AnimationController {
    std::string name;
    std::string path;
    std::vector<AnimState> states;
    int defaultState = 0;
    std::vector<AnimTransition> transitions; ///< checked in file order
    [[nodiscard]] int stateIndex(const std::string& stateName) const;
};

} // namespace pf
