/*
 * Rejects a text whose fontSize is zero, negative or NaN.
 */
#include "engine/ui/UIText.h"

#include <fmt/format.h>

namespace pf {

std::string UIText::validate() const {
    if (!(fontSize > 0)) return fmt::format("fontSize must be positive, got {}", fontSize);
    return {};
}

} // namespace pf
