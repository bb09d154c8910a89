#pragma once

namespace pf {
class Registry;
/// Registers the engine's component types and every behaviour of the game. Called explicitly from main
/// (and from tests), never from static initialisers.
void registerGameBehaviours(Registry& r);
} // namespace pf
