/*
 * Small checks that read one JSON value each or stop with a FieldError naming the key at fault.
 * Callers pass the key's full path, built with `join`, and every failure goes through `fail`,
 * which gives the messages one form.
 */
#include "engine/AssetJson.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace pf::assetjson {

void fail(const std::string& key, const std::string& message) {
    throw FieldError(fmt::format("key \"{}\": {}", key, message));
}

// Counts bytes of the dumped text: 40 are shown whole, while 41 are cut to 37 plus three dots.
std::string shown(const Json& j) {
    std::string s = j.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

std::string join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

// Stops at the first unknown key and lists the allowed ones, so a misspelt key is reported instead
// of ignored.
void onlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> keys) {
    if (!j.is_object()) fail(where.empty() ? "(file)" : where, "expected an object, got " + shown(j));
    for (auto& item : j.items()) {
        const std::string& k = item.key(); // a plain name: clang 14 cannot capture a structured binding
        if (std::none_of(keys.begin(), keys.end(), [&](const char* a) { return k == a; })) {
            std::string known;
            for (auto* a : keys)
                known += fmt::format("{}\"{}\"", known.empty() ? "" : ", ", a);
            fail(join(where, k), "unknown key (known: " + known + ")");
        }
    }
}

// The range is tested after conversion to float, and both ends are allowed.
float number(const Json& j, const std::string& key, float lo, float hi) {
    if (!j.is_number()) fail(key, "expected a number, got " + shown(j));
    float v = j.get<float>();
    if (!std::isfinite(v) || v < lo || v > hi)
        fail(key, fmt::format("expected a number from {} to {}, got {}", lo, hi, shown(j)));
    return v;
}

// Only a missing key gives `def`, which is not range-checked; a key present with null fails as not
// a number.
float optNumber(const Json& obj, const std::string& where, const char* key, float def, float lo, float hi) {
    return obj.contains(key) ? number(obj[key], join(where, key), lo, hi) : def;
}

std::string text(const Json& j, const std::string& key) {
    if (!j.is_string()) fail(key, "expected a text, got " + shown(j));
    return j.get<std::string>();
}

bool flag(const Json& j, const std::string& key) {
    if (!j.is_boolean()) fail(key, "expected true or false, got " + shown(j));
    return j.get<bool>();
}

} // namespace pf::assetjson
