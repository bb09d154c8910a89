#pragma once
#include <initializer_list>
#include <string>

#include "engine/Registry.h"

namespace pf {

/// Checks for asset files that are not scenes (sound recipes, animation controllers). Each throws
/// FieldError whose message starts with the key at fault inside the file: `key "states[1].length": …`.
namespace assetjson {

[[noreturn]] void fail(const std::string& key, const std::string& message);
/// A JSON value cut short for messages.
std::string shown(const Json& j);
/// `where.key`, or `key` at the top.
std::string join(const std::string& where, const std::string& key);
/// `j` must be an object holding only the given keys.
void onlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> keys);
float number(const Json& j, const std::string& key, float lo, float hi);
float optNumber(const Json& obj, const std::string& where, const char* key, float def, float lo, float hi);
std::string text(const Json& j, const std::string& key);
bool flag(const Json& j, const std::string& key);

} // namespace assetjson
} // namespace pf
