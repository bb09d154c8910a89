#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace pf {

/// A class or an object on the Android side of the share bridge, known by its number.
struct JavaObject {
    uint64_t id = 0; ///< 0: null
    std::string className;
    bool isClass = false;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaObject&) const = default;
};

/// What passes in and out of Android calls: nothing (void or null), a string, or an object.
using JavaValue = std::variant<std::monostate, std::string, JavaObject>;

} // namespace pf
