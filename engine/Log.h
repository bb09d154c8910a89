#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace pf {

/// The debug log: one line per event, no levels. Safe to write from any thread (the ad SDK reports from
/// its own); lines are kept in order and handed to an optional sink as they arrive.
class Log {
public:
    void write(std::string line);
    void setSink(std::function<void(const std::string&)> sink);
    [[nodiscard]] std::vector<std::string> lines() const;
    [[nodiscard]] size_t count(const std::string& line) const;
    [[nodiscard]] bool contains(const std::string& line) const { return count(line) > 0; }
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> sink_;
};

} // namespace pf
