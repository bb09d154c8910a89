#include "engine/Routine.h"

#include <algorithm>

namespace pf {

namespace {
// std::push_heap keeps the largest first; the earliest due (then the earliest suspended) goes first.
bool laterThan(const auto& a, const auto& b) {
    return a.resumeAt != b.resumeAt ? a.resumeAt > b.resumeAt : a.seq > b.seq;
}
} // namespace

RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::add(RoutineHandle h, uint64_t owner, RoutineWait wait, double now, uint64_t frame) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Entry& e = slots_[slot];
    const bool timed = wait.kind == RoutineWait::Kind::Seconds;
    e.handle = h;
    e.owner = owner;
    e.resumeAt = timed ? now + wait.seconds : now;
    e.wait = std::move(wait);
    e.frame = frame;
    e.seq = nextSeq_++;
    e.done = false;
    ++live_;
    if (timed) {
        timed_.push_back({e.resumeAt, e.seq, slot});
        std::push_heap(timed_.begin(), timed_.end(), laterThan<Timed, Timed>);
    } else {
        waiting_.push_back(slot);
    }
}

void RoutineScheduler::release(uint32_t slot) {
    slots_[slot].wait.until = nullptr;
    free_.push_back(slot);
}

void RoutineScheduler::resumeDue(double now, uint64_t frame) {
    // What may resume this frame: timed waits that are over, and every frame or condition wait; all of
    // them from before this frame. They are then taken in suspension order, conditions looked at in
    // turn, so a routine resumed first can make a later one's condition hold.
    due_.clear();
    later_.clear();
    while (!timed_.empty() && timed_.front().resumeAt <= now) {
        std::pop_heap(timed_.begin(), timed_.end(), laterThan<Timed, Timed>);
        Timed t = timed_.back();
        timed_.pop_back();
        Entry& e = slots_[t.slot];
        if (e.done) release(t.slot);
        else if (e.frame >= frame) later_.push_back(t);
        else due_.push_back(t.slot);
    }
    keep_.clear();
    for (uint32_t slot : waiting_) {
        Entry& e = slots_[slot];
        if (e.done) release(slot);
        else if (e.frame >= frame) keep_.push_back(slot);
        else due_.push_back(slot);
    }
    waiting_.clear();
    std::sort(due_.begin(), due_.end(), [&](uint32_t a, uint32_t b) { return slots_[a].seq < slots_[b].seq; });

    for (uint32_t slot : due_) {
        Entry& e = slots_[slot];
        if (e.done) continue; // ended by a routine resumed before it
        if (e.wait.kind == RoutineWait::Kind::Until && !(e.wait.until && e.wait.until())) {
            keep_.push_back(slot);
            continue;
        }
        e.done = true;
        --live_;
        RoutineHandle h = e.handle; // resuming may add entries and move the slots
        h.resume();
    }

    // Waits made while resuming went onto waiting_; those kept come before them.
    std::sort(keep_.begin(), keep_.end(), [&](uint32_t a, uint32_t b) { return slots_[a].seq < slots_[b].seq; });
    keep_.insert(keep_.end(), waiting_.begin(), waiting_.end());
    waiting_.swap(keep_);
    for (uint32_t slot : due_)
        if (slots_[slot].done) release(slot);
    for (const Timed& t : later_) {
        timed_.push_back(t);
        std::push_heap(timed_.begin(), timed_.end(), laterThan<Timed, Timed>);
    }
}

void RoutineScheduler::endOwner(uint64_t owner) {
    for (auto& e : slots_) {
        if (!e.done && e.owner == owner) {
            e.done = true;
            --live_;
            e.handle.destroy();
        }
    }
}

void RoutineScheduler::clear() {
    for (auto& e : slots_)
        if (!e.done) e.handle.destroy();
    slots_.clear();
    free_.clear();
    timed_.clear();
    waiting_.clear();
    live_ = 0;
}

size_t RoutineScheduler::size() const { return live_; }

} // namespace pf
