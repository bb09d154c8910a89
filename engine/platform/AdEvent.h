#pragma once
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace pf {

/// An ad event that any number of handlers listen to. The ad SDK raises it from its own worker thread,
/// so a handler must only do thread-safe work (writing the debug log is); it must not touch game state.
/// Handlers may be added and removed from any thread.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// Returns an id for remove().
    int add(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(++lastId_, std::move(h));
        return lastId_;
    }
    void remove(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](auto& p) { return p.first == id; });
    }
    void clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    [[nodiscard]] size_t size() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    /// Calls the handlers in the order they were added. Handlers added meanwhile wait for the next raise.
    void raise(Args... args) const {
        std::vector<std::pair<int, Handler>> now;
        {
            std::lock_guard lock(mutex_);
            now = handlers_;
        }
        for (auto& [id, h] : now)
            if (h) h(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

} // namespace pf
