#include "engine/Routine.h"

#include <algorithm>

namespace pf {

RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::add(RoutineHandle h, uint64_t owner, RoutineWait wait, double now, uint64_t frame) {
    double at = wait.kind == RoutineWait::Kind::Seconds ? now + wait.seconds : now;
    entries_.push_back({h, owner, std::move(wait), at, frame});
}

void RoutineScheduler::resumeDue(double now, uint64_t frame) {
    resuming_ = true;
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.done || e.frame >= frame) continue;
        bool due = false;
        switch (e.wait.kind) {
        case RoutineWait::Kind::Seconds: due = now >= e.resumeAt; break;
        case RoutineWait::Kind::NextFrame: due = true; break;
        case RoutineWait::Kind::Until: due = e.wait.until && e.wait.until(); break;
        }
        if (!due) continue;
        e.done = true;
        RoutineHandle h = e.handle; // resuming may add entries and move the vector
        h.resume();
    }
    resuming_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.done; });
}

void RoutineScheduler::endOwner(uint64_t owner) {
    for (auto& e : entries_) {
        if (!e.done && e.owner == owner) {
            e.done = true;
            e.handle.destroy();
        }
    }
    if (!resuming_) std::erase_if(entries_, [](const Entry& e) { return e.done; });
}

void RoutineScheduler::clear() {
    for (auto& e : entries_)
        if (!e.done) e.handle.destroy();
    entries_.clear();
}

size_t RoutineScheduler::size() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e.done; }));
}

} // namespace pf
