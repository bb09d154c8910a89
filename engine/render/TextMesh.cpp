/*
 * Accepts a positive fontSize and refuses NaN too; an empty string means valid.
 */
#include "engine/render/TextMesh.h"

#include <fmt/format.h>

namespace pf {

std::string TextMesh::validate() const {
    if (!(fontSize > 0)) return fmt::format("fontSize must be positive, got {}", fontSize);
    return {};
}

} // namespace pf
