/*
 * Guards access to the strip's point list by index, and hands the points out as 2D world positions
 * whichever space they are stored in.
 */
#include "engine/render/LineRenderer.h"

#include <fmt/format.h>

#include "engine/GameObject.h"

namespace pf {

// A negative count is taken as 0 and empties the strip.
void LineRenderer::setPositionCount(int n) {
    positions.resize(static_cast<size_t>(std::max(0, n)));
}

void LineRenderer::setPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::position(int i) const {
    return i >= 0 && i < positionCount() ? positions[static_cast<size_t>(i)] : Vec3{};
}

std::vector<Vec2> LineRenderer::worldPoints() const {
    std::vector<Vec2> out;
    out.reserve(positions.size());
    // z is dropped only after the transform, which may need it.
    for (auto& p : positions)
        out.push_back(useWorldSpace ? p.xy() : gameObject().transformPoint(p).xy());
    return out;
}

// An empty result means no complaint; a width of 0 passes.
std::string LineRenderer::validate() const {
    if (startWidth < 0 || endWidth < 0)
        return fmt::format("widths must not be negative, got {} and {}", startWidth, endWidth);
    return {};
}

} // namespace pf
