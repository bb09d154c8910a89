/*
 * Validation of an image reports no problem, whatever its fields hold.
 */
#include "engine/ui/UIImage.h"

namespace pf {

std::string UIImage::validate() const {
    return {};
}

} // namespace pf
