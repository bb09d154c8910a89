/*
 * Passes a behaviour's timers and routines on to the game, which keeps them under the behaviour's
 * id. Enable and disable handlers run through `guarded`.
 */
#include "engine/Behaviour.h"

#include "engine/Game.h"

namespace pf {

void Behaviour::onActiveChanged(bool active) {
    if (active) {
        game().guarded("onEnable", [&] { onEnable(); });
    } else {
        game().guarded("onDisable", [&] { onDisable(); });
    }
}

void Behaviour::invoke(const std::string& op, float delay) { game().scheduleInvoke(*this, op, delay, 0, false); }

void Behaviour::invokeRepeating(const std::string& op, float delay, float repeatRate) {
    game().scheduleInvoke(*this, op, delay, repeatRate, true);
}

// A null name cancels all of this behaviour's pending calls, whereas the overload below passes one
// operation to match.
void Behaviour::cancelInvoke() { game().cancelInvokes(id(), nullptr); }
void Behaviour::cancelInvoke(const std::string& op) { game().cancelInvokes(id(), &op); }
bool Behaviour::isInvoking(const std::string& op) const { return game().invoking(id(), op); }
void Behaviour::stopAllRoutines() { game().routines().endOwner(id()); }

} // namespace pf
