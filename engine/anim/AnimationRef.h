#pragma once
#include <string>

#include "engine/FieldCodecs.h"
#include "engine/AssetCache.h"
#include "engine/anim/AnimationController.h"

namespace pf {

/// An animation controller named in authored data ("cannon" for assets/animations/cannon.json).
struct AnimationRef {
    std::string name;
    const AnimationController* controller = nullptr;
    explicit operator bool() const { return controller != nullptr; }
    bool operator==(const AnimationRef& o) const { return controller == o.controller; }
};

/// Reads the whole controller file while the scene is checked, so a bad one stops the load.
template <> struct FieldCodec<AnimationRef> {
    static std::string kind() { return "an animation controller name"; }
    static void read(const Json& j, AnimationRef& v, RefContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string()) fieldError(kind(), j);
        v.name = j.get<std::string>();
        std::string path = ctx.assetFile("animations", v.name, ".json");
        v.controller = &ctx.assets().animation(v.name, path);
    }
};

} // namespace pf
