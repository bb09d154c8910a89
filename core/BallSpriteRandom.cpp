/*
 * Hands the ball's picture list to pickRandomPicture when the behaviour starts.
 */
#include "core/BallSpriteRandom.h"

#include "core/PictureChoice.h"

namespace pf {

void BallSpriteRandom::start() { pickRandomPicture(gameObject(), balls); }

} // namespace pf
