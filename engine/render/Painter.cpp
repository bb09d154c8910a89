/*
 * Draws pictures, dots, quads, strips and text in one of two ways, chosen at construction: into a
 * given off-screen frame through raster_, or through the SDL renderer when there is no frame.
 * Pictures and text lines come from two caches, and a drawing call places what its cache returns.
 * The touch and prepare calls put the same requests to the caches without drawing, so they apply
 * the same early exits and size rounding as the drawing calls. Off screen, a frame ends in a fixed
 * order: the caches report what they let go, the raster finishes, and after that the caches count
 * the frame.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PixelOps.h"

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
        // The turn is worked out with y up, and the minus takes it to the screen's y down. A 4×2
        // box turned by 90 has its top left corner at (c.x - 1, c.y + 2), which is the bottom
        // left.
        out[i] = {c.x + x, c.y - y};
    }
}

// A negative size draws the picture mirrored; the raster is asked for by its whole-pixel size.
struct PixelSize {
    int w, h;
};
// Changes its arguments in place: w = -20.4 with flipX false becomes 20.4 with flipX true and a
// raster width of 20. The flip is toggled, so a negative size on an already flipped picture
// cancels out.
PixelSize unmirrored(float& w, float& h, bool& flipX, bool& flipY) {
    if (w < 0) {
        w = -w;
        flipX = !flipX;
    }
    if (h < 0) {
        h = -h;
        flipY = !flipY;
    }
    return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

} // namespace

// Whether raster_ is set decides the path in the methods below. The caches get a null renderer
// when there is a frame, so their results must be ones raster_ can draw.
Painter::Painter(SDL_Renderer* renderer, SDL_Surface* frame)
    : renderer_(renderer), pictures_(frame ? nullptr : renderer), texts_(frame ? nullptr : renderer) {
    if (frame) raster_.emplace(frame);
}

void Painter::setClip(const SDL_Rect* clip) {
    if (raster_) raster_->setClip(clip);
    else SDL_RenderSetClipRect(renderer_, clip);
}

void Painter::clear(Color c) {
    SDL_Color b = StripMesh::toSdl(c);
    // The screen is cleared to an opaque colour whatever alpha was passed in.
    b.a = 255;
    if (raster_) {
        raster_->clear(b);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, 255);
    SDL_RenderClear(renderer_);
}

// The cache's answer picks the path: a stretched surface or a run sprite goes to raster_, a baked
// texture is copied as it is, and a plain texture is tinted, scaled and turned by the renderer.
// The first two use raster_ unchecked, so the cache may return them only when a frame was given.
void Painter::picture(const std::string& path, SDL_FPoint c, float w, float h, float angle, Color tint,
                      bool flipX, bool flipY) {
    if (tint.a <= 0.0f) return;
    const auto [pw, ph] = unmirrored(w, h, flipX, flipY);
    // A side that rounds to 0 pixels, such as 0.4, draws nothing.
    if (pw < 1 || ph < 1) return;
    auto img = pictures_.picture(path, pw, ph, flipX, flipY, angle, tint);
    if (!img.usable()) return;
    if (img.stretch) {
        // Centred by the size of the returned raster, not by w and h, then rounded to a whole
        // pixel: c.x = 100 with img.w = 25 gives 87.5, so x = 88.
        raster_->stretched(img.stretch, static_cast<int>(std::lround(c.x - img.w * 0.5f)),
                           static_cast<int>(std::lround(c.y - img.h * 0.5f)), img.w, img.h, img.tint,
                           img.stretchRows);
        return;
    }
    if (img.sprite) {
        raster_->sprite(*img.sprite, static_cast<int>(std::lround(c.x - img.w * 0.5f)),
                        static_cast<int>(std::lround(c.y - img.h * 0.5f)), img.tint);
        return;
    }
    if (img.baked) {
        // Whole pixels: a 1:1 blit is the software renderer's fast path.
        SDL_Rect dst{static_cast<int>(std::lround(c.x - img.w * 0.5f)),
                     static_cast<int>(std::lround(c.y - img.h * 0.5f)), img.w, img.h};
        SDL_RenderCopy(renderer_, img.texture, nullptr, &dst);
        return;
    }
    // The tint is set on the texture itself, which the cache keeps, so it is put back to 255 after
    // the copy; otherwise the next use would inherit it.
    SDL_Color t = StripMesh::toSdl(tint);
    SDL_SetTextureColorMod(img.texture, t.r, t.g, t.b);
    SDL_SetTextureAlphaMod(img.texture, t.a);
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    // SDL turns clockwise, hence the minus. Mirroring was already asked of the cache through flipX
    // and flipY, so no flip is passed here.
    SDL_RenderCopyExF(renderer_, img.texture, nullptr, &dst, -angle, nullptr, SDL_FLIP_NONE);
    SDL_SetTextureColorMod(img.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(img.texture, 255);
}

void Painter::touchPicture(const std::string& path, float w, float h, float angle, Color tint) {
    if (tint.a <= 0.0f) return;
    bool flipX = false, flipY = false;
    const auto [pw, ph] = unmirrored(w, h, flipX, flipY);
    if (pw >= 1 && ph >= 1) pictures_.picture(path, pw, ph, flipX, flipY, angle, tint);
}

// Splits the text exactly as the text method does, so the lines touched are the ones it would ask
// for; "a\n\nb" gives "a", "" and "b".
void Painter::touchText(const std::string& text, int px, bool bold, Color color) {
    if (text.empty() || px < 1 || color.a <= 0.0f) return;
    for (size_t at = 0;;) {
        size_t nl = text.find('\n', at);
        texts_.touch(text.substr(at, nl == std::string::npos ? std::string::npos : nl - at), px, bold, color);
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
}

void Painter::preparePicture(const std::string& path, float w, float h, float angle, Color tint, bool flipX,
                             bool flipY) {
    if (tint.a <= 0.0f) return;
    const auto [pw, ph] = unmirrored(w, h, flipX, flipY);
    if (pw >= 1 && ph >= 1) pictures_.prepare(path, pw, ph, flipX, flipY, angle, tint);
}

// Diameters from 0.5 up to 1 are drawn as a single pixel; smaller ones vanish.
void Painter::dot(SDL_FPoint c, float diameter, Color tint) {
    if (tint.a <= 0.0f || diameter < 0.5f) return;
    auto img = pictures_.dot(static_cast<int>(std::lround(std::max(1.0f, diameter))), tint);
    if (!img.usable()) return;
    SDL_Rect dst{static_cast<int>(std::lround(c.x - img.w * 0.5f)),
                 static_cast<int>(std::lround(c.y - img.h * 0.5f)), img.w, img.h};
    if (img.sprite) raster_->sprite(*img.sprite, dst.x, dst.y, img.tint);
    else SDL_RenderCopy(renderer_, img.texture, nullptr, &dst);
}

// Unlike picture, a negative size is not mirrored but draws nothing. An upright quad is a plain
// rectangle fill; only a turned one needs triangles.
void Painter::quad(SDL_FPoint c, float w, float h, float angle, Color color) {
    if (color.a <= 0.0f || w <= 0 || h <= 0) return;
    SDL_Color t = StripMesh::toSdl(color);
    if (upright(angle) && raster_) {
        raster_->fillRect({c.x - w * 0.5f, c.y - h * 0.5f, w, h}, t);
        return;
    }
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
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (raster_) {
        raster_->triangles(v, 4, idx, 6);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

void Painter::strip(std::vector<StripMesh::Point> points, bool roundCaps) {
    // The buffers are members, so their capacity is reused from strip to strip; they are emptied
    // first so that no earlier strip is drawn again.
    vertices_.clear();
    indices_.clear();
    StripMesh::build(std::move(points), roundCaps, vertices_, indices_);
    if (indices_.empty()) return;
    if (raster_) {
        raster_->triangles(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        return;
    }
    // Untextured triangles blend with the draw blend mode; an opaque strip needs none, and the software
    // renderer fills it twice as fast.
    bool opaque =
        std::all_of(vertices_.begin(), vertices_.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
    SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

void Painter::text(const std::string& text, SDL_FPoint anchor, int px, bool bold, TextAlignment align,
                   Color color, float angle) {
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
    // Centres the block on the anchor. With a cap height of 14, a line skip of 30 and two lines,
    // the block is 44: the first baseline lies 8 above the anchor, the last 22 below it, and the
    // first line's cap tops 22 above.
    float baseline = anchor.y - block * 0.5f + cap;
    for (auto& s : lines) {
        // The last argument is false only for a turned line off screen, the case that turnedLine
        // draws from the line's surface.
        TextTextures::Line l = texts_.line(s, px, bold, color, !raster_ || upright(angle));
        if (l.usable()) {
            float x = anchor.x;
            if (align == TextAlignment::Center)
                x -= static_cast<float>(l.w) * 0.5f;
            else if (align == TextAlignment::Right)
                x -= static_cast<float>(l.w);
            // The line's raster starts one ascent above its baseline.
            SDL_FRect dst{x, baseline - ascent, static_cast<float>(l.w), static_cast<float>(l.h)};
            if (l.sprite && l.stretched) {
                raster_->stretched(l.surface, static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                                   l.w, l.h);
            } else if (l.sprite && upright(angle)) {
                raster_->sprite(*l.sprite, static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)));
            } else if (l.sprite) {
                turnedLine(l, dst, anchor, angle);
            } else if (upright(angle)) {
                SDL_Rect whole{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                               l.w, l.h};
                SDL_RenderCopy(renderer_, l.texture, nullptr, &whole);
            } else {
                // The pivot is the anchor measured from this line's top left corner, so the lines
                // of a block turn together about one point rather than each about its own middle.
                SDL_FPoint pivot{anchor.x - dst.x, anchor.y - dst.y};
                SDL_RenderCopyExF(renderer_, l.texture, nullptr, &dst, -angle, &pivot, SDL_FLIP_NONE);
            }
        }
        // Moves on even when the line gave nothing usable, so an empty line still takes up its
        // height.
        baseline += skip;
    }
}

void Painter::prepareText(const std::string& text, int px, bool bold, Color color) {
    if (text.empty() || px < 1 || color.a <= 0.0f) return;
    // The result is dropped; text asks for the same line skip before it draws, so this request is
    // made ahead along with the lines.
    texts_.lineSkip(px, bold);
    for (size_t at = 0;;) {
        size_t nl = text.find('\n', at);
        texts_.prepare(text.substr(at, nl == std::string::npos ? std::string::npos : nl - at), px, bold, color);
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
}

// A line turned about the anchor: its raster turned (as the renderer would turn the texture) and drawn
// centred where the turn takes the line's middle.
void Painter::turnedLine(const TextTextures::Line& l, SDL_FRect dst, SDL_FPoint anchor, float angle) {
    SDL_Surface* turned = PixelOps::turned(l.surface, angle);
    if (!turned) return;
    if (auto s = RunSprite::from(turned)) {
        float r = angle * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        // The offset from the anchor to the line's middle before the turn. At 90 degrees, a middle
        // 10 px right of the anchor (dx = 10, dy = 0) ends up 10 px above it.
        float dx = dst.x + dst.w * 0.5f - anchor.x, dy = dst.y + dst.h * 0.5f - anchor.y;
        // Counter-clockwise on a screen whose y points down.
        float cx = anchor.x + dx * cs + dy * sn, cy = anchor.y - dx * sn + dy * cs;
        const int x = static_cast<int>(std::lround(cx - s->width() * 0.5f));
        const int y = static_cast<int>(std::lround(cy - s->height() * 0.5f));
        // This sprite is made for the one draw and is in neither cache, so its ownership passes to
        // raster_.
        raster_->ownSprite(std::move(s), x, y);
    }
    SDL_FreeSurface(turned);
}

// Needs raster_, which both callers check. The caches write what they let go straight into the
// raster's own list, and this must happen before finish so that finish finds the list filled.
void Painter::finishFrame() {
    std::vector<const void*>& letGo = raster_->letGo();
    pictures_.takeLetGo(letGo);
    texts_.takeLetGo(letGo);
    raster_->finish();
}

void Painter::drawAhead() {
    if (raster_) finishFrame();
}

void Painter::endFrame() {
    // The caches keep what this frame drew until it is finished.
    if (raster_) finishFrame();
    // Runs with or without a frame; drawAhead leaves it out, so the caches do not count a frame
    // there.
    pictures_.endFrame();
    texts_.endFrame();
}

} // namespace pf
