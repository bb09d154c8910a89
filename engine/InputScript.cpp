/*
 * Reads timed pointer and key events from text and replays them into a game's Input. parse turns a
 * line into one or more simple events (a shot becomes a press, ten moves and a release) and throws
 * at the first line it cannot accept. The player's index into the event list only moves forward,
 * so an event held back also holds back those behind it. Each apply starts a new input frame
 * itself, so call it once per frame.
 */
#include "engine/InputScript.h"

#include <cmath>
#include <sstream>

#include <fmt/format.h>

#include "engine/Camera.h"
#include "engine/Game.h"
#include "engine/TextFile.h"

namespace pf {

namespace {

// Beyond these a value is a slip of the pen: world points far off any screen, times no run reaches.
constexpr double kMaxWorldUnits = 1e6;
constexpr double kMaxSeconds = 1e7;

// A line of the file as a message shows it: printable, quoted, not too long.
std::string escaped(const std::string& s) {
    std::string out;
    for (unsigned char c : s.substr(0, 120)) {
        if (c == '"' || c == '\\') out += {'\\', static_cast<char>(c)};
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c > 0x7e) out += fmt::format("\\x{:02x}", c);
        else out += static_cast<char>(c);
    }
    return s.size() > 120 ? out + "..." : out;
}

// Names match exactly, case included. On false k stays as it was, so it must not be read then.
bool parseKey(const std::string& s, Key& k) {
    if (s == "Escape") k = Key::Escape;
    else if (s == "D") k = Key::D;
    else if (s == "Delete") k = Key::Delete;
    else return false;
    return true;
}

} // namespace

InputScript InputScript::parse(const std::string& text, const std::string& fileName) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    double lastTime = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A # ends the line wherever it stands, even inside a word; with none, find gives npos and
        // substr keeps everything.
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream ls(line);
        std::vector<std::string> words;
        for (std::string w; ls >> w;) words.push_back(w);
        if (words.empty()) continue;
        auto bad = [&](const std::string& why) -> InputScriptError {
            return InputScriptError(fmt::format("{}:{}: {} (line: \"{}\")", fileName, lineNo, why, escaped(raw)));
        };
        // Times and durations in seconds, or world coordinates; each within what a run can use.
        auto number = [&](size_t i, const char* what, double limit = kMaxWorldUnits) {
            if (i >= words.size()) throw bad(fmt::format("missing {}", what));
            double v = 0;
            try {
                size_t used = 0;
                v = std::stod(words[i], &used);
                // stod stops at the first character it cannot use, so "1.5s" reads 3 of 4
                // characters and is refused here. It also accepts inf and nan. Its own exceptions,
                // for "abc" and "1e999", are logic_errors too and get the same message.
                if (used != words[i].size() || !std::isfinite(v)) throw std::invalid_argument("x");
            } catch (const std::logic_error&) {
                throw bad(fmt::format("{} must be a finite number, got \"{}\"", what, escaped(words[i])));
            }
            if (std::fabs(v) > limit) throw bad(fmt::format("{} must be within ±{:g}, got {}", what, limit, escaped(words[i])));
            return v;
        };
        double t = number(0, "the time", kMaxSeconds);
        if (t < 0) throw bad("the time cannot be negative");
        // Equal times pass and keep file order. After a shot lastTime is its release, so with a
        // shot at 1 lasting 0.3 s a line at 1.2 is refused.
        if (t < lastTime) throw bad(fmt::format("events must be in time order ({} comes after {})", t, lastTime));
        lastTime = t;
        if (words.size() < 2) throw bad("missing the event");
        const std::string& ev = words[1];
        auto expectCount = [&](size_t n) {
            if (words.size() != n) throw bad(fmt::format("\"{}\" takes {} values", ev, n - 2));
        };
        auto push = [&](InputEvent::Kind k, double time, Vec2 p) {
            script.events_.push_back({k, time, p, Key::Escape, lineNo});
        };
        if (ev == "press" || ev == "move") {
            expectCount(4);
            push(ev == "press" ? InputEvent::Kind::Press : InputEvent::Kind::Move, t,
                 {static_cast<float>(number(2, "x")), static_cast<float>(number(3, "y"))});
        } else if (ev == "release") {
            if (words.size() != 2 && words.size() != 4) throw bad("\"release\" takes no values or x and y");
            // The release event carries no position, as apply lets go wherever the pointer is.
            // Given x and y, a Move at the same time goes in first.
            InputEvent e{InputEvent::Kind::Release, t, {}, Key::Escape, lineNo};
            if (words.size() == 4) {
                script.events_.push_back({InputEvent::Kind::Move, t,
                                          {static_cast<float>(number(2, "x")), static_cast<float>(number(3, "y"))},
                                          Key::Escape, lineNo});
            }
            script.events_.push_back(e);
        } else if (ev == "key" || ev == "keydown" || ev == "keyup") {
            expectCount(3);
            Key k;
            if (!parseKey(words[2], k)) throw bad(fmt::format("unknown key \"{}\" (Escape, D or Delete)", escaped(words[2])));
            auto addKey = [&](InputEvent::Kind kind, double time) {
                InputEvent e{kind, time, {}, k, lineNo};
                script.events_.push_back(e);
            };
            if (ev == "key") {
                addKey(InputEvent::Kind::KeyDown, t);
                // This is normally due together with the press; apply then finds the key in
                // keyPressed and leaves the release for its next call.
                addKey(InputEvent::Kind::KeyUp, t + 1e-6); // held for one frame
            } else {
                addKey(ev == "keydown" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, t);
            }
        } else if (ev == "shot") {
            // shot X Y DX DY [SECONDS]: press at (X, Y), drag by (DX, DY) over SECONDS, let go.
            if (words.size() != 6 && words.size() != 7) throw bad("\"shot\" takes x y dx dy [seconds]");
            Vec2 at{static_cast<float>(number(2, "x")), static_cast<float>(number(3, "y"))};
            Vec2 by{static_cast<float>(number(4, "dx")), static_cast<float>(number(5, "dy"))};
            double dur = words.size() == 7 ? number(6, "seconds", kMaxSeconds) : 0.3;
            if (dur <= 0) throw bad("the drag must take some time");
            push(InputEvent::Kind::Press, t, at);
            const int steps = 10;
            for (int i = 1; i <= steps; ++i) {
                float f = static_cast<float>(i) / steps;
                // A shot at 2 with 0.3 s moves at 2.03, 2.06 and so on to 2.3, where f is 1 and
                // the point is at + by.
                push(InputEvent::Kind::Move, t + dur * f, at + by * f);
            }
            // Letting go one sixtieth of a second after the last move normally gives the end point
            // a frame of its own at 60 frames a second.
            push(InputEvent::Kind::Release, t + dur + 1.0 / 60.0, at + by);
            lastTime = t + dur + 1.0 / 60.0;
        } else {
            throw bad(fmt::format("unknown event \"{}\" (press, move, release, key, keydown, keyup, shot)", escaped(ev)));
        }
    }
    return script;
}

InputScript InputScript::load(const std::string& path) {
    try {
        return parse(readTextFile(path), path);
    } catch (const TextFileError& e) {
        throw InputScriptError(fmt::format("{} (an input script)", e.what()));
    }
}

void InputScriptPlayer::add(const InputScript& more) {
    auto& ev = script_.events_;
    double last = ev.empty() ? 0.0 : ev.back().time;
    for (const InputEvent& e : more.events()) {
        // Compared with the last event in the list, not with the time played so far. Events ahead
        // of a refused one have already been added.
        if (e.time < last) throw InputScriptError(fmt::format("input: an added event at {} comes before {}", e.time, last));
        ev.push_back(e);
        last = e.time;
    }
}

void InputScriptPlayer::apply(Game& game, double now) {
    Input& input = game.input();
    input.beginFrame();
    bool pointerEdgeSeen = false;
    const auto& ev = script_.events();
    // Events keep their order; one that the frame could not tell apart from an earlier one
    // (a second press or release, a key released in the frame it was pressed) waits for the next frame.
    for (; next_ < ev.size() && ev[next_].time <= now + 1e-9; ++next_) {
        const InputEvent& e = ev[next_];
        bool pointerEdge = e.kind == InputEvent::Kind::Press || e.kind == InputEvent::Kind::Release;
        // Returning skips ++next_, so this event is tried first at the next call. With a press at
        // 1.0, a release at 1.001 and now at 1.01, the press is applied and the release waits.
        if (pointerEdge && pointerEdgeSeen) return;
        // keyPressed is true only for a key that went down since beginFrame above, so a key held
        // from earlier is released at once.
        if (e.kind == InputEvent::Kind::KeyUp && input.keyPressed(e.key)) return;
        switch (e.kind) {
        // World points are converted when applied, not when parsed, so they go through the game's
        // conversion as it stands in this frame.
        case InputEvent::Kind::Press: input.pointerDown(game.worldToScreen(Vec3(e.world))); break;
        case InputEvent::Kind::Move: input.pointerMove(game.worldToScreen(Vec3(e.world))); break;
        case InputEvent::Kind::Release: input.pointerUp(input.pointerScreen()); break;
        case InputEvent::Kind::KeyDown: input.keyDown(e.key); break;
        case InputEvent::Kind::KeyUp: input.keyUp(e.key); break;
        }
        pointerEdgeSeen |= pointerEdge;
    }
}

} // namespace pf
