/*
 * Keeps the latest lines in a queue and passes each new one to the sink; every method holds the
 * one mutex from start to end.
 */
#include "engine/Log.h"

#include <algorithm>

namespace pf {

void Log::write(std::string line) {
    std::lock_guard lock(mutex_);
    // Runs under the lock, so the sink must not call back into this log: the mutex is not
    // recursive.
    if (sink_) sink_(line);
    if (lines_.size() >= capacity_) lines_.pop_front();
    lines_.push_back(std::move(line));
    ++written_;
}

void Log::setSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

std::vector<std::string> Log::lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

size_t Log::count(const std::string& line) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

bool Log::contains(const std::string& line) const {
    std::lock_guard lock(mutex_);
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

void Log::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    written_ = 0;
}

void Log::setCapacity(size_t lines) {
    std::lock_guard lock(mutex_);
    // Zero becomes one; with zero, write would call pop_front on an empty queue.
    capacity_ = std::max<size_t>(1, lines);
    while (lines_.size() > capacity_) lines_.pop_front();
}

size_t Log::capacity() const {
    std::lock_guard lock(mutex_);
    return capacity_;
}

size_t Log::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

} // namespace pf
