/*
 * Walks the UI object tree and turns its images and texts into Painter calls, either to draw them
 * now or to have their rasters made early. Drawing starts from the sorted list of active canvases
 * and recurses from each one, passing down a clip rectangle and that canvas's scale factor. UI
 * rectangles have y pointing up while Painter wants y down, so the screen size stored at the start
 * of a draw is needed by each conversion and clip that follows. The early pass repeats the size,
 * tint and angle sums of the drawing pass; the two must stay in step, or what is made ready is not
 * what gets drawn.
 */
#include "engine/render/CanvasDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/Game.h"
#include "engine/render/Painter.h"
#include "engine/render/PictureInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace pf {

namespace {

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Whether a box of half extents (ex, ey) about `c` lies wholly outside `clip`, with a margin for the
// whole pixels it is drawn at. What lies outside draws nothing.
bool outside(const ScreenRect& clip, Vec2 c, float ex, float ey) {
    constexpr float kMargin = 4;
    return c.x + ex < clip.x - kMargin || c.x - ex > clip.right() + kMargin || c.y + ey < clip.y - kMargin ||
           c.y - ey > clip.top() + kMargin;
}

// A generous bound on how far a text's pixels reach from its anchor, turned or not: no glyph is two
// ems wide, and a byte is at most a glyph.
float textReach(const std::string& text, int px) {
    // The reach grows with the longest line and the line count: "ab\nabc" at 10 px has longest 3
    // and 2 lines, giving 2·10·3 + 2·10·3 = 120 px.
    size_t lines = 1, longest = 0, run = 0;
    for (char ch : text) {
        if (ch == '\n') {
            ++lines;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    const float p = static_cast<float>(px);
    return 2.0f * p * static_cast<float>(longest) + 2.0f * p * static_cast<float>(lines + 1);
}

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.right(), b.right()), y1 = std::min(a.top(), b.top());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

void CanvasDrawer::draw(Game& game) {
    width_ = static_cast<float>(game.screenWidth());
    height_ = static_cast<float>(game.screenHeight());
    std::vector<Canvas*> canvases;
    for (Canvas* c : game.findObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled()) canvases.push_back(c);
    // Stable, so canvases with equal sortingOrder keep the order in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    ScreenRect full{0, 0, width_, height_};
    for (Canvas* c : canvases)
        drawTree(game, c->gameObject(), full, c->scaleFactor());
    // The last element's clip is still set here and would crop whatever is drawn next.
    painter_.setClip(nullptr);
}

void CanvasDrawer::prepare(Game& game) {
    game.forEachObject([&](GameObject& o) {
        auto* rt = o.getComponent<RectTransform>();
        auto* canvas = o.getComponent<Canvas>();
        if (!rt && !canvas) return;
        for (auto* img : o.getComponents<UIImage>()) {
            if (!img->picture) continue;
            ScreenRect r = rt ? rt->screenRect() : canvas->screenRect();
            float w = r.w, h = r.h;
            const Vec3 ls = o.localScale();
            // A zero scale would make the on-screen rectangle empty, so the size without the scale
            // is used.
            if (rt && (ls.x == 0 || ls.y == 0)) {
                const Vec2 rest = rt->unscaledScreenSize();
                w = rest.x;
                h = rest.y;
            }
            Vec2 natural = pictureSize(game, img->picture.path);
            if (img->preserveAspect && natural.x > 0 && natural.y > 0) {
                // The smaller ratio fits the whole picture in the box: 50×50 in a 200×100 box
                // gives k = min(4, 2) = 2, so 100×100.
                float k = std::min(w / natural.x, h / natural.y);
                w = natural.x * k;
                h = natural.y * k;
            }
            Color tint = img->color;
            if (auto* b = o.getComponent<UIButton>(); b && b->enabled()) tint = multiply(tint, b->stateTint());
            painter_.preparePicture(img->picture.path, w, h, canvas ? 0.0f : o.eulerAngles().z, tint);
        }
        Canvas* root = rt ? rt->canvas() : canvas;
        if (!root) return;
        float scale = std::abs(o.lossyScale().y);
        if (scale == 0) scale = 1; // grows in from nothing: its size once in
        for (auto* t : o.getComponents<UIText>()) {
            int px = static_cast<int>(std::lround(t->fontSize * root->scaleFactor() * scale));
            painter_.prepareText(t->text, px, t->bold, t->color);
        }
    });
}

void CanvasDrawer::setClip(const ScreenRect& clip) {
    if (clip.x <= 0 && clip.y <= 0 && clip.right() >= width_ && clip.top() >= height_) {
        painter_.setClip(nullptr);
        return;
    }
    // Rounds outwards so partly covered edge pixels stay visible, and flips y. On a screen 100
    // high, a clip from y 10.5 to 30.5 becomes rows 69 to 90.
    int x0 = static_cast<int>(std::floor(clip.x)), x1 = static_cast<int>(std::ceil(clip.right()));
    int y0 = static_cast<int>(std::floor(height_ - clip.top())),
        y1 = static_cast<int>(std::ceil(height_ - clip.y));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    painter_.setClip(&r);
}

// An empty clip or an inactive object ends the walk for its whole subtree. Images go before texts,
// so an object's own text lies on its picture, and children come after both.
void CanvasDrawer::drawTree(Game& game, GameObject& o, const ScreenRect& clip, float scale) {
    if (!o.activeInHierarchy() || clip.w <= 0 || clip.h <= 0) return;
    ScreenRect inner = clip;
    if (auto* rt = o.getComponent<RectTransform>(); rt || o.getComponent<Canvas>()) {
        ScreenRect r = rt ? rt->screenRect() : o.getComponent<Canvas>()->screenRect();
        SDL_FPoint centre = toScreen(r.center());
        float angle = o.getComponent<Canvas>() ? 0.0f : o.eulerAngles().z;
        // Set again for each element, because a subtree drawn just before may have left a narrower
        // clip.
        setClip(clip);
        for (auto* img : o.getComponents<UIImage>()) {
            if (!img->enabled()) continue;
            Color tint = img->color;
            if (auto* b = o.getComponent<UIButton>(); b && b->enabled())
                tint = multiply(tint, b->stateTint());
            if (!img->picture) {
                painter_.quad(centre, r.w, r.h, angle, tint);
                continue;
            }
            Vec2 natural = pictureSize(game, img->picture.path);
            float w = r.w, h = r.h;
            if (img->preserveAspect && natural.x > 0 && natural.y > 0) {
                float k = std::min(w / natural.x, h / natural.y);
                w = natural.x * k;
                h = natural.y * k;
            }
            // Half the diagonal bounds the box at any turn: 30×40 reaches 25 px from its centre.
            const float reach = angle == 0.0f ? 0.0f : std::hypot(w, h) * 0.5f;
            if (outside(clip, r.center(), angle == 0.0f ? std::abs(w) * 0.5f : reach,
                        angle == 0.0f ? std::abs(h) * 0.5f : reach)) {
                // Asked for all the same, so the pictures kept and made are those drawing it would keep.
                painter_.touchPicture(img->picture.path, w, h, angle, tint);
                continue;
            }
            painter_.picture(img->picture.path, centre, w, h, angle, tint);
        }
        for (auto* t : o.getComponents<UIText>()) {
            if (!t->enabled()) continue;
            float x = t->alignment == TextAlignment::Left
                          ? r.x
                          : (t->alignment == TextAlignment::Right ? r.right() : r.center().x);
            int px = static_cast<int>(std::lround(t->fontSize * scale * std::abs(o.lossyScale().y)));
            const float reach = textReach(t->text, px);
            if (outside(clip, {x, r.center().y}, reach, reach)) {
                painter_.touchText(t->text, px, t->bold, t->color);
                continue;
            }
            painter_.text(t->text, toScreen({x, r.center().y}), px, t->bold, t->alignment, t->color, angle);
        }
        // Narrows the clip for the children alone; the scroll view's own images and texts were
        // drawn with the clip it was given.
        if (auto* sr = o.getComponent<ScrollRect>(); sr && sr->enabled()) inner = intersect(clip, r);
    }
    // A nested canvas is left out because draw starts it from its own list entry, with its own
    // order and scale and the full-screen clip.
    for (auto* c : o.children())
        if (!c->getComponent<Canvas>()) drawTree(game, *c, inner, scale);
}

} // namespace pf
