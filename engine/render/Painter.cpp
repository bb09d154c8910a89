#include "engine/render/Painter.h"

#include <cmath>

namespace pf {

namespace {

bool upright(float angle) {
    float a = std::fmod(angle, 360.0f);
    return std::abs(a) < 0.01f || std::abs(std::abs(a) - 360.0f) < 0.01f;
}

// Corners of a w × h box turned by `angle` (counter-clockwise on screen), top left first, clockwise.
void corners(SDL_FPoint c, float w, float h, float angle, SDL_FPoint out[4]) {
    float r = angle * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    const float hx = w * 0.5f, hy = h * 0.5f;
    const Vec2 local[4] = {{-hx, hy}, {hx, hy}, {hx, -hy}, {-hx, -hy}}; // y up
    for (int i = 0; i < 4; ++i) {
        float x = local[i].x * cs - local[i].y * sn, y = local[i].x * sn + local[i].y * cs;
        out[i] = {c.x + x, c.y - y};
    }
}

} // namespace

void Painter::image(const PictureTextures::Image& img, SDL_FPoint c, float w, float h, float angle, Color tint,
                    bool flipX, bool flipY) {
    if (!img.texture || tint.a <= 0.0f || std::abs(w) < 0.05f || std::abs(h) < 0.05f) return;
    if (w < 0) {
        w = -w;
        flipX = !flipX;
    }
    if (h < 0) {
        h = -h;
        flipY = !flipY;
    }
    SDL_Color t = StripMesh::toSdl(tint);
    if (upright(angle)) {
        SDL_SetTextureColorMod(img.texture, t.r, t.g, t.b);
        SDL_SetTextureAlphaMod(img.texture, t.a);
        SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        if (flip) SDL_RenderCopyExF(renderer_, img.texture, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        else SDL_RenderCopyF(renderer_, img.texture, nullptr, &dst);
        return;
    }
    // Turned pictures go through textured triangles: no temporary rotated surface per draw.
    SDL_SetTextureColorMod(img.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(img.texture, 255);
    SDL_FPoint p[4];
    corners(c, w, h, angle, p);
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0, v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    SDL_Vertex v[4] = {{p[0], t, {u0, v0}}, {p[1], t, {u1, v0}}, {p[2], t, {u1, v1}}, {p[3], t, {u0, v1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, img.texture, v, 4, idx, 6);
}

void Painter::quad(SDL_FPoint c, float w, float h, float angle, Color color) {
    if (color.a <= 0.0f || w <= 0 || h <= 0) return;
    SDL_Color t = StripMesh::toSdl(color);
    if (upright(angle)) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, t.r, t.g, t.b, t.a);
        SDL_FRect r{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    SDL_FPoint p[4];
    corners(c, w, h, angle, p);
    SDL_Vertex v[4] = {{p[0], t, {0, 0}}, {p[1], t, {0, 0}}, {p[2], t, {0, 0}}, {p[3], t, {0, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

void Painter::strip(std::vector<StripMesh::Point> points, bool roundCaps) {
    vertices_.clear();
    indices_.clear();
    StripMesh::build(std::move(points), roundCaps, vertices_, indices_);
    if (indices_.empty()) return;
    // Untextured triangles blend with the draw blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void Painter::text(const std::string& text, SDL_FPoint anchor, int px, bool bold, TextAlignment align, Color color,
                   float angle) {
    if (text.empty() || px < 1 || color.a <= 0.0f) return;
    std::vector<std::string> lines;
    for (size_t at = 0;;) {
        size_t nl = text.find('\n', at);
        lines.push_back(text.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    const float cap = TextTextures::kCapHeight * static_cast<float>(px);
    const float skip = static_cast<float>(texts_.lineSkip(px, bold));
    const float ascent = static_cast<float>(texts_.ascent(px, bold));
    const float block = cap + skip * static_cast<float>(lines.size() - 1);
    float baseline = anchor.y - block * 0.5f + cap;
    SDL_Color t = StripMesh::toSdl(color);
    for (auto& s : lines) {
        TextTextures::Line l = texts_.line(s, px, bold);
        if (l.texture) {
            float x = anchor.x;
            if (align == TextAlignment::Center) x -= static_cast<float>(l.w) * 0.5f;
            else if (align == TextAlignment::Right) x -= static_cast<float>(l.w);
            SDL_FRect dst{x, baseline - ascent, static_cast<float>(l.w), static_cast<float>(l.h)};
            SDL_SetTextureColorMod(l.texture, t.r, t.g, t.b);
            SDL_SetTextureAlphaMod(l.texture, t.a);
            if (upright(angle)) {
                SDL_RenderCopyF(renderer_, l.texture, nullptr, &dst);
            } else {
                SDL_FPoint pivot{anchor.x - dst.x, anchor.y - dst.y};
                SDL_RenderCopyExF(renderer_, l.texture, nullptr, &dst, -angle, &pivot, SDL_FLIP_NONE);
            }
        }
        baseline += skip;
    }
}

void Painter::endFrame() {
    pictures_.endFrame();
    texts_.endFrame();
}

} // namespace pf
