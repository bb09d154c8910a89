/*
 * Turns the enabled drawable components of the scene into painter calls in screen pixels. Both
 * entry points first take the camera's position and scale through `look`, since every conversion
 * to the screen depends on them. Drawing then gathers the parts into one list, sorts it and hands
 * each part to the branch for its type. Sprites and text take their pose from `drawPose`, which
 * can place them part way through the last physics step.
 */
#include "engine/render/WorldDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Game.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Painter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PictureInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"

namespace pf {

namespace {

// INT32_MIN marks a component that is not drawn. A new drawable type needs a branch both here and
// in `drawPart`.
int orderOf(Component& c) {
    if (auto* s = dynamic_cast<SpriteRenderer*>(&c)) return s->sortingOrder;
    if (auto* l = dynamic_cast<LineRenderer*>(&c)) return l->sortingOrder;
    if (auto* t = dynamic_cast<TrailRenderer*>(&c)) return t->sortingOrder;
    if (auto* m = dynamic_cast<TextMesh*>(&c)) return m->sortingOrder;
    if (auto* p = dynamic_cast<ParticleSystem*>(&c)) return p->sortingOrder;
    return INT32_MIN;
}

} // namespace

void WorldDrawer::look(Game& game) {
    width_ = static_cast<float>(game.screenWidth());
    height_ = static_cast<float>(game.screenHeight());
    Camera* cam = game.mainCamera();
    camera_ = cam ? cam->gameObject().position().xy() + cam->drawOffset : Vec2{};
    // Without a camera the view is centred on the world origin and ten units high: a 1920 pixel
    // screen gives 192 pixels per unit.
    ppu_ = cam ? cam->pixelsPerUnit() : height_ / 10.0f;
}

void WorldDrawer::prepare(Game& game) {
    look(game);
    game.forEachObject([&](GameObject& o) {
        for (auto* s : o.getComponents<SpriteRenderer>()) {
            if (!s->picture) continue;
            Vec2 size = s->worldSize();
            Vec3 scale = o.lossyScale();
            // Size, angle, colour and flips are worked out as in `drawPart`, so what is made ready
            // matches what will be asked for; the two should change together.
            painter_.preparePicture(s->picture.path, size.x * scale.x * ppu_, size.y * scale.y * ppu_,
                                    o.eulerAngles().z, s->color, s->flipX, s->flipY);
        }
    });
}

void WorldDrawer::draw(Game& game) {
    look(game);
    stepFraction_ = game.fixedStepFraction();

    // The list holds bare component pointers, so it is rebuilt on every draw and its entries are
    // not used after it.
    parts_.clear();
    game.forEachObject(
        [&](GameObject& o) {
            for (auto& c : o.components()) {
                if (!c->enabled()) continue;
                int order = orderOf(*c);
                if (order != INT32_MIN) parts_.push_back({order, c.get()});
            }
        },
        false);
    // The sort must be stable: parts with equal order keep the sequence in which the objects were
    // visited.
    std::stable_sort(parts_.begin(), parts_.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (auto& e : parts_)
        drawPart(game, *e.part);
}

WorldDrawer::Pose WorldDrawer::drawPose(const GameObject& o) const {
    Pose p{o.position().xy(), o.eulerAngles().z};
    if (!interpolated_) return p;
    const Rigidbody2D* rb = o.getComponentInParent<Rigidbody2D>();
    if (!rb) return p;
    auto from = rb->stepStart();
    if (!from) return p;
    // The body's pose a fraction of the way through the last step; the object is carried along.
    const Vec2 now = rb->position();
    const float nowAngle = rb->rotation();
    const float t = stepFraction_;
    const Vec2 at = from->first + (now - from->first) * t;
    // The turn leads back from the current angle, the short way round. From 350 to 10 degrees the
    // remainder is 20, not -340; at t = 0.25 the turn is -15, giving -5, which is 355: a quarter
    // of the way.
    const float turn = std::remainder(nowAngle - from->second, 360.0f) * (t - 1.0f);
    const float r = turn * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    // The object's offset from its body is rotated by the same turn and added to the body's
    // in-between position, so children keep their place relative to it.
    const Vec2 d = p.at - now;
    return {at + Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs}, p.angle + turn};
}

void WorldDrawer::drawPart(Game& game, Component& c) {
    GameObject& o = c.gameObject();
    if (auto* s = dynamic_cast<SpriteRenderer*>(&c)) {
        if (!s->picture) return;
        Vec2 size = s->worldSize();
        Vec3 scale = o.lossyScale();
        float w = size.x * scale.x * ppu_, h = size.y * scale.y * ppu_;
        const Pose pose = drawPose(o);
        painter_.picture(s->picture.path, toScreen(pose.at), w, h, pose.angle, s->color, s->flipX, s->flipY);
    } else if (auto* l = dynamic_cast<LineRenderer*>(&c)) {
        std::vector<Vec2> pts = l->worldPoints();
        if (pts.empty()) return;
        std::vector<float> along(pts.size(), 0.0f);
        for (size_t i = 1; i < pts.size(); ++i)
            along[i] = along[i - 1] + distance(pts[i], pts[i - 1]);
        float total = along.back();
        std::vector<StripMesh::Point> strip;
        strip.reserve(pts.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            // Width and colour follow the distance along the line, not the point index. When all
            // points coincide the length is zero, so the index is used instead; max avoids
            // dividing by zero for a single point.
            float t =
                total > 0 ? along[i] / total : static_cast<float>(i) / std::max<size_t>(1, pts.size() - 1);
            strip.push_back({{toScreen(pts[i]).x, toScreen(pts[i]).y},
                             lerp(l->startWidth, l->endWidth, t) * ppu_,
                             lerp(l->startColor, l->endColor, t)});
        }
        painter_.strip(std::move(strip), l->roundCaps);
    } else if (auto* t = dynamic_cast<TrailRenderer*>(&c)) {
        const auto& pts = t->points();
        if (pts.empty()) return;
        std::vector<StripMesh::Point> strip;
        strip.reserve(pts.size() + 1);
        // Head (the object, age 0) first, so the start width and colour are at the object.
        if (t->emitting) {
            SDL_FPoint head = toScreen(o.position().xy());
            strip.push_back({{head.x, head.y}, t->startWidth * ppu_, t->startColor});
        }
        // Walks from newest to oldest, so the strip continues from the head towards the tail,
        // reaching the end width and colour as age nears `time`.
        for (auto it = pts.rbegin(); it != pts.rend(); ++it) {
            float a = clamp01(t->age(*it) / t->time);
            SDL_FPoint p = toScreen(it->position);
            strip.push_back({{p.x, p.y},
                             lerp(t->startWidth, t->endWidth, a) * ppu_,
                             lerp(t->startColor, t->endColor, a)});
        }
        painter_.strip(std::move(strip), false);
    } else if (auto* m = dynamic_cast<TextMesh*>(&c)) {
        float cap = m->fontSize * std::abs(o.lossyScale().y) * ppu_;
        // The font size is the wanted capital height divided by the font's ratio: capitals 35
        // pixels high need 35 / 0.729, rounded to 48.
        int px = static_cast<int>(std::lround(cap / TextTextures::kCapHeight));
        const Pose pose = drawPose(o);
        painter_.text(m->text, toScreen(pose.at), px, m->bold, m->alignment, m->color, pose.angle);
    } else if (auto* p = dynamic_cast<ParticleSystem*>(&c)) {
        Vec2 natural = p->picture ? pictureSize(game, p->picture.path) : Vec2{};
        for (auto& q : p->particles()) {
            float d = p->sizeOf(q) * ppu_;
            Color col = p->colorOf(q);
            if (p->picture && natural.x > 0 && natural.y > 0) {
                // Sizes and fades in steps, so a cloud of particles shares a few baked copies.
                d = std::exp2(std::round(std::log2(std::max(d, 1.0f)) * 4.0f) / 4.0f);
                col.a = std::round(col.a * 16.0f) / 16.0f;
                // The longer side of the picture becomes d and the other keeps its proportion.
                float k = d / std::max(natural.x, natural.y);
                painter_.picture(p->picture.path, toScreen(q.position), natural.x * k, natural.y * k, 0, col);
            } else {
                painter_.dot(toScreen(q.position), d, col);
            }
        }
    }
}

} // namespace pf
