#include "engine/Log.h"

#include <algorithm>

namespace pf {

void Log::write(std::string line) {
    std::lock_guard lock(mutex_);
    if (sink_) sink_(line);
    lines_.push_back(std::move(line));
}

void Log::setSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

std::vector<std::string> Log::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

size_t Log::count(const std::string& line) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace pf
