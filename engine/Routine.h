#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace pf {

class Game;
class Behaviour;

/// A timed routine: a C++20 coroutine that is a member function of a behaviour and returns Routine.
/// Calling it runs its first step at once, up to its first co_await; later steps resume between frames.
/// The routine dies with its behaviour. Take arguments by value: a routine outlives the call.
class Routine {
public:
    struct promise_type {
        Game* game = nullptr;
        uint64_t owner = 0;

        template <class Self, class... Args>
            requires std::is_base_of_v<Behaviour, std::remove_cvref_t<Self>>
        explicit promise_type(Self& self, Args&&...) : game(&self.game()), owner(self.id()) {}

        Routine get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
};

using RoutineHandle = std::coroutine_handle<Routine::promise_type>;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { Seconds, NextFrame, Until } kind = Kind::NextFrame;
    double seconds = 0;
    std::function<bool()> until;
};

namespace detail {
void suspendRoutine(RoutineHandle h, RoutineWait wait);
}

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineHandle h) { detail::suspendRoutine(h, std::move(wait)); }
    void await_resume() const noexcept {}
};

/// Waits this many seconds of game time (the game speed scales it); resumes no earlier than next frame.
inline WaitAwaiter wait(float seconds) { return {{RoutineWait::Kind::Seconds, seconds, {}}}; }
inline WaitAwaiter nextFrame() { return {{RoutineWait::Kind::NextFrame, 0, {}}}; }
/// Resumes at the first frame (after this one) at which pred() holds.
inline WaitAwaiter until(std::function<bool()> pred) {
    return {{RoutineWait::Kind::Until, 0, std::move(pred)}};
}

/// Keeps the suspended routines of one game and resumes them when their wait is over. Timed waits sit
/// in a heap by due time, so a frame looks only at what is due (a level may hold hundreds of waits),
/// and what resumes is taken in the order it suspended.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    void add(RoutineHandle h, uint64_t owner, RoutineWait wait, double now, uint64_t frame);
    /// Resumes every routine whose wait is over at game time `now`, in the order they suspended.
    /// Routines that suspended during frame `frame` wait for a later frame.
    void resumeDue(double now, uint64_t frame);
    /// Ends (destroys) the routines of one behaviour; never call while one of them runs.
    void endOwner(uint64_t owner);
    void clear();
    [[nodiscard]] size_t size() const;

private:
    struct Entry {
        RoutineHandle handle;
        uint64_t owner = 0;
        RoutineWait wait;
        double resumeAt = 0;
        uint64_t frame = 0;
        uint64_t seq = 0; ///< suspension order
        bool done = true; ///< resumed or ended; the slot is free once it leaves the lists below
    };
    struct Timed {
        double resumeAt;
        uint64_t seq;
        uint32_t slot;
    };
    void release(uint32_t slot);

    std::vector<Entry> slots_;
    std::vector<uint32_t> free_;
    std::vector<Timed> timed_;       // min-heap by (resumeAt, seq): waits for seconds
    std::vector<uint32_t> waiting_;  // next-frame and until waits, in suspension order
    // Scratch of resumeDue, kept for its room.
    std::vector<uint32_t> due_, keep_;
    std::vector<Timed> later_;
    uint64_t nextSeq_ = 0;
    size_t live_ = 0;
};

} // namespace pf
