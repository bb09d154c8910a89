#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"

namespace pf {

class Game;

/// A line of an input script that cannot be read; the message starts with "<file>:<line>:".
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct InputEvent {
    enum class Kind { Press, Move, Release, KeyDown, KeyUp } kind;
    double time = 0; ///< seconds of unscaled frame time since the run began
    Vec2 world{};    ///< pointer events: where, in world coordinates
    Key key = Key::Escape;
    int line = 0;
};

/// Timed pointer and key events for headless runs (docs/input-script.md).
class InputScript {
public:
    static InputScript parse(const std::string& text, const std::string& fileName = "input");
    static InputScript load(const std::string& path);
    [[nodiscard]] const std::vector<InputEvent>& events() const { return events_; }

private:
    friend class InputScriptPlayer;
    std::vector<InputEvent> events_;
};

/// Feeds a script into a game's input, frame by frame. A pointer press and release that fall into one
/// frame are spread over successive frames, so every press is seen.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}
    /// Applies the events due at unscaled time `now`; call before each frame.
    void apply(Game& game, double now);
    /// Adds events decided while the script plays (a tap at a moment seen in the game); they must not
    /// come before the events already given.
    void add(const InputScript& more);
    [[nodiscard]] bool finished() const { return next_ >= script_.events().size(); }

private:
    InputScript script_;
    size_t next_ = 0;
};

} // namespace pf
