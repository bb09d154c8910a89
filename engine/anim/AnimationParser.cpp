/*
 * Turns a controller's JSON into states, tracks, events and transitions, refusing the whole file
 * at the first fault. State names are collected in a first pass, so that references between states
 * can be resolved to indices in the second. Each track and event reports its latest time through a
 * shared `end`, from which the state's length is taken or checked. The checks here also uphold
 * what playback relies on: keys and events in time order, valid state indices, a speed above zero
 * and loops of nonzero length.
 */
#include "engine/anim/AnimationParser.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/AssetJson.h"
#include "engine/JsonText.h"
#include "engine/FieldCodecs.h"

namespace pf {

namespace {

using namespace assetjson;

// Latest time in seconds for a key or an event, and the longest length a state may give.
constexpr float kMaxTime = 3600.0f;
// Limit in both directions for vector components, angles and uniform scales.
constexpr float kBig = 1e6f;

// Falls through to fail for a non-string as well as for an unknown word; fail must not return,
// since no value follows it.
AnimProperty property(const Json& j, const std::string& key) {
    static constexpr std::pair<AnimProperty, const char*> names[] = {
        {AnimProperty::Position, "position"},
        {AnimProperty::Rotation, "rotation"},
        {AnimProperty::Scale, "scale"},
        {AnimProperty::Tint, "tint"},
        {AnimProperty::AnchoredPosition, "anchoredPosition"},
        {AnimProperty::Active, "active"}};
    if (j.is_string())
        for (auto& [p, n] : names)
            if (j.get<std::string>() == n) return p;
    fail(key, "expected one of \"position\", \"rotation\", \"scale\", \"tint\", \"anchoredPosition\", "
              "\"active\", got " +
                  shown(j));
}

// Reads minSize to maxSize numbers and fills the slots not given with `missing`. For a scale, [2,
// 3] becomes {2, 3, 1, 1}, so a two-number scale leaves z at its natural size instead of
// flattening it.
std::array<float, 4> vector(const Json& j, const std::string& key, size_t minSize, size_t maxSize,
                            float missing, const char* expected) {
    if (!j.is_array() || j.size() < minSize || j.size() > maxSize)
        fail(key, fmt::format("expected {}, got {}", expected, shown(j)));
    std::array<float, 4> v{missing, missing, missing, missing};
    for (size_t i = 0; i < j.size(); ++i)
        v[i] = number(j[i], key, -kBig, kBig);
    return v;
}

// Brings each property's accepted spellings to the four floats that Animator::applyPose unpacks. A
// lone number is a turn about z for a rotation (90 gives {0, 0, 90, 0}) and a uniform factor for a
// scale (2 gives {2, 2, 2, 0}).
std::array<float, 4> keyValue(AnimProperty p, const Json& j, const std::string& key) {
    switch (p) {
    case AnimProperty::Position:
        return vector(j, key, 2, 3, 0, "[x, y] or [x, y, z]");
    case AnimProperty::Rotation:
        if (j.is_number()) return {0, 0, number(j, key, -kBig, kBig), 0};
        return vector(j, key, 2, 3, 0, "an angle about z in degrees, or [x, y, z]");
    case AnimProperty::Scale:
        if (j.is_number()) {
            float s = number(j, key, -kBig, kBig);
            return {s, s, s, 0};
        }
        return vector(j, key, 2, 3, 1, "a number, [x, y] or [x, y, z]");
    case AnimProperty::AnchoredPosition:
        return vector(j, key, 2, 2, 0, "[x, y] in reference pixels");
    case AnimProperty::Active:
        // Stored as exactly 1 or 0; applyPose compares it with 0.5, and sample does not blend this
        // property.
        return {flag(j, key) ? 1.0f : 0.0f, 0, 0, 0};
    case AnimProperty::Tint:
        try {
            Color c = parseColor(j);
            return {c.r, c.g, c.b, c.a};
        } catch (const FieldError& e) {
            // Rethrown through fail so that the message carries the key's place in the file.
            fail(key, e.what());
        }
    }
    fail(key, "unknown property");
}

// Reads one track and raises `end` to its last key's time if that is later. The result has at
// least one key.
AnimTrack track(const Json& j, const std::string& where, float& end) {
    onlyKeys(j, where, {"path", "property", "keys"});
    AnimTrack t;
    if (j.contains("path")) t.path = text(j["path"], where + ".path");
    if (!j.contains("property")) fail(where + ".property", "a track needs the property it drives");
    t.property = property(j["property"], where + ".property");
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        fail(where + ".keys", "expected a list of [time, value] keys");
    const Json& keys = j["keys"];
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string key = fmt::format("{}.keys[{}]", where, i);
        if (!keys[i].is_array() || keys[i].size() != 2)
            fail(key, "expected [time, value], got " + shown(keys[i]));
        AnimKey k;
        k.time = number(keys[i][0], key, 0, kMaxTime);
        // AnimTrack::sample searches by time and needs this order. Equal times pass, which lets a
        // value jump: with keys at 1, 1 and 2, the blend after 1 starts from the second key.
        if (!t.keys.empty() && k.time < t.keys.back().time)
            fail(key, fmt::format("keys go in time order; {} comes after {}", k.time, t.keys.back().time));
        k.value = keyValue(t.property, keys[i][1], key);
        t.keys.push_back(k);
    }
    end = std::max(end, t.keys.back().time);
    return t;
}

// Checks the component type and operation against the registry, so a misspelt call stops the load
// instead of failing during play. Whether the object at `path` has such a component is only found
// out when the event fires.
AnimEvent event(const Json& j, const std::string& where, const Registry& registry, float& end) {
    onlyKeys(j, where, {"time", "path", "type", "op", "arg"});
    AnimEvent e;
    if (!j.contains("time")) fail(where + ".time", "an event needs its time");
    e.time = number(j["time"], where + ".time", 0, kMaxTime);
    if (j.contains("path")) e.path = text(j["path"], where + ".path");
    if (!j.contains("type")) fail(where + ".type", "an event needs the component type it calls");
    e.type = text(j["type"], where + ".type");
    const TypeInfo* type = registry.find(e.type);
    if (!type) fail(where + ".type", fmt::format("unknown component type \"{}\"", e.type));
    if (!j.contains("op")) fail(where + ".op", "an event needs the operation it calls");
    e.op = text(j["op"], where + ".op");
    const OpInfo* op = type->op(e.op);
    if (!op) fail(where + ".op", fmt::format("{} has no operation \"{}\"", e.type, e.op));
    if (j.contains("arg")) {
        e.arg = text(j["arg"], where + ".arg");
        // Only a surplus argument is refused; an operation that takes text may come without one,
        // and `arg` then stays empty.
        if (!op->takesText) fail(where + ".arg", fmt::format("{}.{} takes no argument", e.type, e.op));
    }
    end = std::max(end, e.time);
    return e;
}

// Resolves a state name to its position in `names`, which is also its index in the controller's
// states. An unknown name fails with the list of known ones.
int stateRef(const std::vector<std::string>& names, const Json& j, const std::string& key) {
    std::string n = text(j, key);
    auto it = std::find(names.begin(), names.end(), n);
    if (it == names.end()) {
        std::string known;
        for (auto& s : names)
            known += fmt::format("{}\"{}\"", known.empty() ? "" : ", ", s);
        fail(key, fmt::format("no state \"{}\" (states: {})", n, known));
    }
    return static_cast<int>(it - names.begin());
}

} // namespace

AnimationController parseAnimationController(const Json& j, const Registry& registry) {
    onlyKeys(j, "", {"default", "states", "transitions"});
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        fail("states", "expected a list of states, each {\"name\": …}");
    const Json& states = j["states"];
    // Names first: transitions and `next` may name states further down.
    std::vector<std::string> names;
    for (size_t i = 0; i < states.size(); ++i) {
        std::string where = fmt::format("states[{}]", i);
        if (!states[i].is_object() || !states[i].contains("name"))
            fail(where + ".name", "every state needs a name");
        std::string n = text(states[i]["name"], where + ".name");
        if (n.empty()) fail(where + ".name", "a state name cannot be empty");
        // Names must be unique because references, and AnimationController::stateIndex, settle on
        // the first match.
        if (std::find(names.begin(), names.end(), n) != names.end())
            fail(where + ".name", fmt::format("a second state \"{}\"", n));
        names.push_back(n);
    }

    AnimationController c;
    // Adds one state for each entry in the same order as the first pass, which keeps the indices
    // from stateRef valid.
    for (size_t i = 0; i < states.size(); ++i) {
        std::string where = fmt::format("states[{}]", i);
        const Json& s = states[i];
        onlyKeys(s, where, {"name", "length", "loop", "speed", "next", "tracks", "events"});
        AnimState st;
        st.name = names[i];
        if (s.contains("loop")) st.loop = flag(s["loop"], where + ".loop");
        // The lower bound stays above zero because Animator::frameTick divides by the speed when
        // it carries leftover time into the next state.
        st.speed = optNumber(s, where, "speed", 1, 0.001f, 1000);
        float end = 0;
        if (s.contains("tracks")) {
            if (!s["tracks"].is_array()) fail(where + ".tracks", "expected a list of tracks");
            for (size_t k = 0; k < s["tracks"].size(); ++k)
                st.tracks.push_back(track(s["tracks"][k], fmt::format("{}.tracks[{}]", where, k), end));
        }
        if (s.contains("events")) {
            if (!s["events"].is_array()) fail(where + ".events", "expected a list of events");
            for (size_t k = 0; k < s["events"].size(); ++k)
                st.events.push_back(
                    event(s["events"][k], fmt::format("{}.events[{}]", where, k), registry, end));
            // Unlike keys, events may be written in any order. Animator::fireEvents stops at the
            // first one that is too late, so they have to be sorted; the stable sort keeps events
            // of equal time in file order.
            std::stable_sort(st.events.begin(), st.events.end(),
                             [](auto& a, auto& b) { return a.time < b.time; });
        }
        // Without a written length the state lasts until its latest key or event: a last key at
        // 1.5 and an event at 2 give 2. A written 3 would hold the last pose for another second,
        // while a written 1 is refused.
        st.length = end;
        if (s.contains("length")) {
            st.length = number(s["length"], where + ".length", 0, kMaxTime);
            if (end > st.length)
                fail(where + ".length",
                     fmt::format("a key or event at {} s lies past the end ({} s)", end, st.length));
        }
        // Looping playback divides by the length and takes the time modulo it, so zero cannot be
        // allowed. This also catches a loop with no length and nothing later than time 0.
        if (st.loop && st.length <= 0) fail(where + ".length", "a looping state needs a length above 0");
        // A null `next` counts as absent, and the state stays on its last pose.
        if (s.contains("next") && !s["next"].is_null()) {
            if (st.loop) fail(where + ".next", "a looping state never ends, so it has no next state");
            st.next = stateRef(names, s["next"], where + ".next");
        }
        c.states.push_back(std::move(st));
    }
    // Without a `default`, the first state in the file is the default.
    if (j.contains("default")) c.defaultState = stateRef(names, j["default"], "default");

    if (j.contains("transitions")) {
        const Json& ts = j["transitions"];
        if (!ts.is_array())
            fail("transitions", "expected a list of {\"from\": state, \"trigger\": name, \"to\": state}");
        for (size_t i = 0; i < ts.size(); ++i) {
            std::string where = fmt::format("transitions[{}]", i);
            onlyKeys(ts[i], where, {"from", "trigger", "to"});
            AnimTransition t;
            // Left out, `from` stays -1 and the transition applies in any state.
            if (ts[i].contains("from")) t.from = stateRef(names, ts[i]["from"], where + ".from");
            if (!ts[i].contains("trigger"))
                fail(where + ".trigger", "a transition needs the trigger that fires it");
            t.trigger = text(ts[i]["trigger"], where + ".trigger");
            if (t.trigger.empty()) fail(where + ".trigger", "a trigger name cannot be empty");
            if (!ts[i].contains("to")) fail(where + ".to", "a transition needs the state it leads to");
            t.to = stateRef(names, ts[i]["to"], where + ".to");
            // File order is kept because Animator::takeTrigger takes the first transition that
            // matches.
            c.transitions.push_back(std::move(t));
        }
    }
    return c;
}

// Reads the file anew on each call and returns a controller the caller owns, whereas
// AnimationLibrary keeps one per path.
AnimationController readAnimationController(const std::string& name, const std::string& path,
                                            const Registry& registry) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FieldError(fmt::format("animation \"{}\": cannot open {}", name, path));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    AnimationController c;
    try {
        c = parseAnimationController(parseJsonText(text, path), registry);
    } catch (const JsonTextError& e) {
        throw FieldError(fmt::format("animation \"{}\": {}", name, e.what()));
    } catch (const FieldError& e) {
        throw FieldError(fmt::format("animation \"{}\" ({}): {}", name, path, e.what()));
    }
    c.name = name;
    c.path = path;
    return c;
}

} // namespace pf
