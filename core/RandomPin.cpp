/*
 * Passes the pin's picture list to pickRandomPicture when the behaviour starts.
 */
#include "core/RandomPin.h"

#include "core/PictureChoice.h"

namespace pf {

void RandomPin::start() { pickRandomPicture(gameObject(), tins); }

} // namespace pf
