/*
 * Turns a line of points with widths and colours into triangles. Each point gives a left and a
 * right vertex, neighbouring pairs are joined by two triangles, and round ends are added as fans.
 * Output is appended, so several strips can share the same vertex and index lists.
 */
#include "engine/render/StripMesh.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

// Keeps a sharp corner from shooting out into a long spike.
constexpr float kMiterLimit = 3.0f;

Vec2 perp(Vec2 v) {
    return {-v.y, v.x};
}

void addVertex(std::vector<SDL_Vertex>& out, Vec2 p, SDL_Color c) {
    out.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0, 0}});
}

// Half a disc at `p` on the side of `dir`, joined to the strip's end.
void cap(Vec2 p, Vec2 dir, float radius, SDL_Color c, std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
    if (radius < 0.25f) return;
    // The step count follows the radius: 10 gives 8 steps, and large caps stop at 24.
    int segments = std::clamp(static_cast<int>(radius * 0.8f), 4, 24);
    int centre = static_cast<int>(v.size());
    addVertex(v, p, c);
    // The arc starts a quarter turn before dir and sweeps half a turn, so its ends meet the
    // strip's two edges.
    float base = std::atan2(dir.y, dir.x) - kPi * 0.5f;
    for (int i = 0; i <= segments; ++i) {
        float a = base + kPi * static_cast<float>(i) / static_cast<float>(segments);
        addVertex(v, p + Vec2{std::cos(a), std::sin(a)} * radius, c);
    }
    for (int i = 0; i < segments; ++i) {
        idx.push_back(centre);
        idx.push_back(centre + 1 + i);
        idx.push_back(centre + 2 + i);
    }
}

} // namespace

SDL_Color StripMesh::toSdl(Color c) {
    auto b = [](float f) { return static_cast<Uint8>(std::lround(clamp01(f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void StripMesh::build(std::vector<Point> pts, bool roundCaps, std::vector<SDL_Vertex>& v,
                      std::vector<int>& idx) {
    // Repeated points give no direction.
    std::vector<Point> clean;
    // Of points closer than about 0.001 the later one wins, with its width and colour.
    for (auto& p : pts)
        if (clean.empty() || (p.at - clean.back().at).sqrMagnitude() > 1e-6f)
            clean.push_back(p);
        else
            clean.back() = p;
    if (clean.size() < 2) {
        if (roundCaps && !clean.empty()) {
            SDL_Color c = toSdl(clean[0].color);
            // A single point has no direction, so two opposite half discs make a round dot.
            cap(clean[0].at, {1, 0}, clean[0].width * 0.5f, c, v, idx);
            cap(clean[0].at, {-1, 0}, clean[0].width * 0.5f, c, v, idx);
        }
        return;
    }
    const size_t n = clean.size();
    std::vector<Vec2> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 dIn = i > 0 ? (clean[i].at - clean[i - 1].at).normalized() : Vec2{};
        Vec2 dOut = i + 1 < n ? (clean[i + 1].at - clean[i].at).normalized() : Vec2{};
        Vec2 seg = i == 0 ? dOut : dIn;
        Vec2 tangent = (dIn + dOut).normalized();
        // Opposite directions cancel out in the sum, so the incoming segment's direction stands
        // in.
        if (tangent.sqrMagnitude() < 0.5f) tangent = seg; // a full turn back
        Vec2 normal = perp(tangent);
        float miter = 1.0f;
        float cosHalf = dot(normal, perp(seg));
        // Offsetting along the corner's bisector would thin the strip, so the offset grows by 1 /
        // cosHalf. At a right angle cosHalf is 0.707, and a width of 10 gives 7.07 to each side
        // instead of 5. Below a cosHalf of 1/3 the limit applies.
        if (cosHalf > 1e-3f) miter = std::min(1.0f / cosHalf, kMiterLimit);
        float half = clean[i].width * 0.5f * miter;
        left[i] = clean[i].at + normal * half;
        right[i] = clean[i].at - normal * half;
    }
    // Indices count from the vertices already in the list.
    int first = static_cast<int>(v.size());
    for (size_t i = 0; i < n; ++i) {
        SDL_Color c = toSdl(clean[i].color);
        addVertex(v, left[i], c);
        addVertex(v, right[i], c);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        int a = first + static_cast<int>(i) * 2;
        // With first at 0, the first segment gives triangles 0 1 2 and 1 3 2, which share the
        // diagonal from 1 to 2.
        idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    if (roundCaps) {
        // Each cap faces away from its neighbouring point, outwards from the strip.
        cap(clean[0].at, (clean[0].at - clean[1].at).normalized(), clean[0].width * 0.5f,
            toSdl(clean[0].color), v, idx);
        cap(clean[n - 1].at, (clean[n - 1].at - clean[n - 2].at).normalized(), clean[n - 1].width * 0.5f,
            toSdl(clean[n - 1].color), v, idx);
    }
}

} // namespace pf
