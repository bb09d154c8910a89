/*
 * Trims a duplicate music object at start and keeps its own object across loads.
 */
#include "flow/BGMusic.h"

#include "core/Vocabulary.h"
#include "engine/Game.h"

namespace pf {

void BGMusic::start() {
    std::vector<GameObject*> music = game().findAllWithTag(vocab::kBGMusic);
    if (music.size() >= 2) game().destroy(*music[1]);
    game().dontDestroyOnLoad(gameObject());
}

} // namespace pf
