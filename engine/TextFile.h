#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace pf {

/// A file that is not read: missing, not a regular file (a folder, a pipe, a device) or too large.
/// The message starts with the path.
class TextFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Files the game reads whole (scenes, templates, settings files, input scripts) are far smaller.
constexpr size_t kMaxTextFileBytes = 4u << 20;

/// Reads a whole regular file of at most `maxBytes`; never blocks on a pipe or reads an endless device.
std::string readTextFile(const std::string& path, size_t maxBytes = kMaxTextFileBytes);

} // namespace pf
