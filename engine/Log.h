#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace pf {

/// The debug log: one line per event, no levels. Safe to write from any thread (the ad SDK reports from
/// its own); lines are handed to an optional sink as they arrive. Only the most recent lines are kept
/// (a ring), so a game left running on a panel that logs every frame holds a bounded amount.
class Log {
public:
    static constexpr size_t kDefaultCapacity = 4096;

    void write(std::string line);
    void setSink(std::function<void(const std::string&)> sink);
    /// The retained lines, oldest first.
    [[nodiscard]] std::vector<std::string> lines() const;
    [[nodiscard]] size_t count(const std::string& line) const;
    [[nodiscard]] bool contains(const std::string& line) const;
    void clear();
    /// How many lines are kept; older ones are dropped first. At least one.
    void setCapacity(size_t lines);
    [[nodiscard]] size_t capacity() const;
    /// Lines written since the start (or the last clear), dropped ones included.
    [[nodiscard]] size_t written() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
    size_t capacity_ = kDefaultCapacity;
    size_t written_ = 0;
    std::function<void(const std::string&)> sink_;
};

} // namespace pf
