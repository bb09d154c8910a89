/*
 * Picks one of five pictures from the scene's build index when the object starts.
 */
#include "flow/Background.h"

#include "engine/Game.h"
#include "engine/render/SpriteRenderer.h"

namespace pf {

namespace {
constexpr int kPictures = 5;
constexpr int kFirstPosition = 2;
constexpr int kPositionsPerPicture = 30;
} // namespace

int Background::pictureFor(int p) {
    // Position 31 gives 29 / 30 = 0, 32 gives 30 / 30 = 1, and 152 is the first index past the
    // last picture.
    if (p < kFirstPosition || p >= kFirstPosition + kPictures * kPositionsPerPicture) return -1;
    return (p - kFirstPosition) / kPositionsPerPicture;
}

std::string Background::validate() const {
    if (bgs.size() < kPictures) return "needs five pictures, got " + std::to_string(bgs.size());
    return {};
}

void Background::start() {
    sr = gameObject().getComponent<SpriteRenderer>();
    // With byPosition off, sr is still set but the picture stays as authored.
    if (!byPosition) return;
    int i = pictureFor(game().activeSceneIndex());
    if (i >= 0) sr->picture = bgs.at(static_cast<size_t>(i));
}

} // namespace pf
