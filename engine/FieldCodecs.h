/*
 * Turns authored JSON values into typed fields. Each FieldCodec pairs kind(), the wording used in
 * error messages, with read(), which checks the JSON type and throws FieldError on a mismatch.
 * References and assets go through a RefContext, so the same read() serves both the check of a
 * file and the building of objects. Lists recurse into the codec of their element type, and enums
 * are matched by the names in EnumNames.
 */
#pragma once
#include <cmath>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <fmt/format.h>

#include "engine/AssetCache.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

namespace pf {

/// Resolves references while authored values are read. While a file is checked the resolvers only
/// verify that the target exists (and return nothing); while objects are built they return the target.
class RefContext {
public:
    virtual ~RefContext() = default;
    [[nodiscard]] virtual bool checking() const = 0;
    /// An object of the same file by id, optionally followed by "/child/grandchild".
    virtual GameObject* object(const std::string& path) = 0;
    /// The first component of the given kind on the object at `path`.
    virtual Component* component(const std::string& path, std::type_index kind, const std::string& kindName) = 0;
    /// The first component of the named registered type on the object at `path`.
    virtual Component* componentNamed(const std::string& path, const std::string& typeName) = 0;
    virtual TemplateRef templateRef(const std::string& name) = 0;
    /// Path of `assets/<folder>/<name><ext>`; a missing file is a FieldError.
    virtual std::string assetFile(const std::string& folder, const std::string& name, const std::string& ext) = 0;
    /// The assets being read: registry, pictures, sounds, animation controllers.
    virtual AssetCache& assets() = 0;
};

// Quotes at most 40 characters of the offending value: a dump of 41 or more is cut to 37 and gets
// three dots.
[[noreturn]] inline void fieldError(const std::string& expected, const Json& got) {
    std::string g = got.dump();
    if (g.size() > 40) g = g.substr(0, 37) + "...";
    throw FieldError(fmt::format("expected {}, got {}", expected, g));
}

template <>
struct FieldCodec<bool> {
    static std::string kind() { return "true or false"; }
    static void read(const Json& j, bool& v, RefContext&) {
        if (!j.is_boolean()) fieldError(kind(), j);
        v = j.get<bool>();
    }
};

template <>
struct FieldCodec<int> {
    static std::string kind() { return "a whole number"; }
    static void read(const Json& j, int& v, RefContext&) {
        if (!j.is_number_integer()) fieldError(kind(), j);
        // Read at 64 bits first, so that 3000000000 is refused here instead of being squeezed into
        // an int.
        auto x = j.get<int64_t>();
        if (x < INT32_MIN || x > INT32_MAX) fieldError("a 32-bit whole number", j);
        v = static_cast<int>(x);
    }
};

template <>
struct FieldCodec<float> {
    static std::string kind() { return "a number"; }
    static void read(const Json& j, float& v, RefContext&) {
        if (!j.is_number()) fieldError(kind(), j);
        v = j.get<float>();
        // A number such as 1e39 is valid JSON but too large for a float, so the type check alone
        // does not catch it.
        if (!std::isfinite(v)) fieldError("a finite number", j);
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string kind() { return "a text"; }
    static void read(const Json& j, std::string& v, RefContext&) {
        if (!j.is_string()) fieldError(kind(), j);
        v = j.get<std::string>();
    }
};

// Reads one part of a vector. The message names the form of the whole vector but quotes only the
// part that failed: [1, "a"] gives: expected [x, y], got "a".
inline float readNumber(const Json& j, const std::string& what) {
    if (!j.is_number()) fieldError(what, j);
    float v = j.get<float>();
    if (!std::isfinite(v)) fieldError(what, j);
    return v;
}

template <>
struct FieldCodec<Vec2> {
    static std::string kind() { return "[x, y]"; }
    static void read(const Json& j, Vec2& v, RefContext&) {
        if (!j.is_array() || j.size() != 2) fieldError(kind(), j);
        v = {readNumber(j[0], kind()), readNumber(j[1], kind())};
    }
};

template <>
struct FieldCodec<Vec3> {
    static std::string kind() { return "[x, y] or [x, y, z]"; }
    static void read(const Json& j, Vec3& v, RefContext&) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) fieldError(kind(), j);
        // With two numbers z becomes 0, whatever the field held before: [2, 3] reads as (2, 3, 0).
        v = {readNumber(j[0], kind()), readNumber(j[1], kind()), j.size() == 3 ? readNumber(j[2], kind()) : 0.0f};
    }
};

Color parseColor(const Json& j); // throws FieldError

template <>
struct FieldCodec<Color> {
    static std::string kind() { return "a colour ([r, g, b], [r, g, b, a] or \"#rrggbb[aa]\")"; }
    static void read(const Json& j, Color& v, RefContext&) { v = parseColor(j); }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static std::string kind() { return "an object reference"; }
    static void read(const Json& j, Ref<GameObject>& v, RefContext& ctx) {
        // An explicit null clears the reference without asking the resolver, so it is accepted
        // during a check as well.
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) fieldError(kind(), j);
        v = ctx.object(j.get<std::string>());
    }
};

// Chosen for a Ref to Component or a type derived from it; Ref<GameObject> has its own codec
// above.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string kind() { return "a component reference (object id)"; }
    static void read(const Json& j, Ref<T>& v, RefContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) fieldError(kind(), j);
        Component* c = ctx.component(j.get<std::string>(), typeid(T), typeid(T).name());
        // The resolver returns nothing while a file is checked, so null is a normal result here
        // and not an error.
        v = c ? dynamic_cast<T*>(c) : nullptr;
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static std::string kind() { return "a template name"; }
    static void read(const Json& j, TemplateRef& v, RefContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string()) fieldError(kind(), j);
        v = ctx.templateRef(j.get<std::string>());
    }
};

template <>
struct FieldCodec<PictureRef> {
    static std::string kind() { return "a picture name"; }
    static void read(const Json& j, PictureRef& v, RefContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string()) fieldError(kind(), j);
        v.name = j.get<std::string>();
        // The file must exist in both modes, but the picture itself is opened only during the
        // check; while objects are built, name and path are all that is filled in.
        v.path = ctx.assetFile("pictures", v.name, ".svg");
        if (!ctx.checking()) return;
        if (const std::string& why = ctx.assets().picture(v.path).error; !why.empty())
            throw FieldError(fmt::format("picture \"{}\" cannot be read: {}", v.name, why));
    }
};

template <>
struct FieldCodec<SoundRef> {
    static std::string kind() { return "a sound name"; }
    static void read(const Json& j, SoundRef& v, RefContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string()) fieldError(kind(), j);
        v.name = j.get<std::string>();
        v.path = ctx.assetFile("sounds", v.name, ".json");
        // Read while the file is checked, so that a bad recipe stops the load.
        if (ctx.checking()) (void)ctx.assets().sound(v);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string kind() { return "a list of " + FieldCodec<T>::kind(); }
    static void read(const Json& j, std::vector<T>& v, RefContext& ctx) {
        if (!j.is_array()) fieldError(kind(), j);
        // An authored list replaces the default contents of the field; it is not appended to them.
        v.clear();
        for (size_t i = 0; i < j.size(); ++i) {
            T item{};
            try {
                FieldCodec<T>::read(j[i], item, ctx);
            } catch (const FieldError& e) {
                // Adds the zero-based position to the message. Nested lists stack these up, as in:
                // item 2: item 0: expected a number, got "x".
                throw FieldError(fmt::format("item {}: {}", i, e.what()));
            }
            v.push_back(std::move(item));
        }
    }
};

/// A call bound by name in authored data (UI buttons, animation events): an operation of a component.
struct OpBinding {
    Ref<Component> target;
    std::string op;
    std::string arg;
    // Tests only whether an operation was authored. A binding whose target has since gone still
    // counts as true; call() is what finds that out.
    explicit operator bool() const { return !op.empty(); }
    /// Runs the operation; false when the target is gone.
    bool call(Game& game) const;
};

template <>
struct FieldCodec<OpBinding> {
    static std::string kind() { return "{\"object\": id, \"type\": component type, \"op\": operation[, \"arg\": text]}"; }
    static void read(const Json& j, OpBinding& v, RefContext& ctx);
};

/// Specialise with `static constexpr std::pair<E, const char*> values[] = {...}` to author enums by name.
template <class E>
struct EnumNames;

// Needs a specialisation of EnumNames for E; without one the use of values does not compile.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string kind() {
        std::string s = "one of";
        for (auto& [e, n] : EnumNames<E>::values) s += fmt::format(" \"{}\"", n);
        return s;
    }
    static void read(const Json& j, E& v, RefContext&) {
        // Names must match exactly, case included. Anything that is not a string, numbers
        // included, falls through to the error below, which lists the accepted names.
        if (j.is_string())
            for (auto& [e, n] : EnumNames<E>::values)
                if (j.get<std::string>() == n) {
                    v = e;
                    return;
                }
        fieldError(kind(), j);
    }
};

} // namespace pf
