#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/Registry.h"

namespace pf {

/// JSON text that is refused as a whole. The message starts with "<file>:<line>:<column>:" and, when
/// the fault is a value, names the key it was given for (`key "objects[2].position[0]"`).
class JsonTextError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Parses the text of `file`. Besides syntax errors it refuses numbers the game cannot hold, anywhere
/// in the text: beyond a float's range (1e39, 1e999) or whole numbers beyond 32 bits; and nesting
/// deeper than any authored file needs.
Json parseJsonText(const std::string& text, const std::string& file);

/// Largest nesting of objects and lists accepted.
constexpr int kMaxJsonDepth = 128;

} // namespace pf
