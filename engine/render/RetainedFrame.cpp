/*
 * Records a frame's drawing as a list of ops and repaints only the rectangles where that list
 * differs from the last frame's. The drawing calls merely add to `now_`; `finish` compares it with
 * `last_`, gathers changed boxes in `dirty_`, plays the ops that touch them and swaps the lists.
 * The target must therefore keep its pixels from one `finish` to the next. When a see-through fill
 * covers the whole frame, what lies under it is kept in a separate layer, so a change above it
 * does not redraw what is below.
 */
#include "engine/render/RetainedFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/RunSprite.h"

namespace pf {

namespace {

// More rectangles than this are drawn as the one around them all.
constexpr size_t kMostRectangles = 16;
// How far on the lists are searched for where they meet again.
constexpr size_t kLookAhead = 48;

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

int toPixel(float v) {
    // Converting a float beyond int's range is undefined, so values are limited first. Infinities
    // keep their sign and NaN goes to the positive side. The cast cuts toward zero: 2.9 gives 2
    // and -0.5 gives 0.
    if (!std::isfinite(v)) return v < 0 ? -(1 << 20) : (1 << 20);
    return static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f));
}

} // namespace

RetainedFrame::RetainedFrame(SDL_Surface* target)
    : raster_(target), target_(target), width_(target->w), height_(target->h) {}

RetainedFrame::~RetainedFrame() {
    if (checkFrame_) SDL_FreeSurface(checkFrame_);
    // The raster was made on `layer_`, so it goes before the surface.
    layerRaster_.reset();
    if (layer_) SDL_FreeSurface(layer_);
}

void RetainedFrame::setChecked(bool on) {
    if (on && !checkFrame_)
        checkFrame_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!on && checkFrame_) {
        SDL_FreeSurface(checkFrame_);
        checkFrame_ = nullptr;
    }
}

void RetainedFrame::check() {
    // Plays the whole list without bounds into a separate surface, then counts the pixels where
    // the partly redrawn target differs. It reads `now_`, so it has to run before `finish` swaps
    // the lists.
    SoftwareRaster whole(checkFrame_);
    for (const Op& op : now_.ops)
        play(whole, op, now_);
    whole.finish();
    for (int y = 0; y < height_; ++y) {
        const auto* a = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(target_->pixels) +
                                                          y * target_->pitch);
        const auto* b = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(checkFrame_->pixels) +
                                                          y * checkFrame_->pitch);
        for (int x = 0; x < width_; ++x)
            mismatched_ += a[x] != b[x];
    }
}

void RetainedFrame::setClip(const SDL_Rect* clip) {
    clipped_ = clip != nullptr;
    clip_ = clip ? *clip : SDL_Rect{};
}

RetainedFrame::Op& RetainedFrame::add(Kind kind) {
    // The clip in force is stored with the op, since the op is played later, when `clip_` may have
    // changed. The reference returned holds only until the next op is added.
    Op& op = now_.ops.emplace_back();
    op.kind = kind;
    op.clipped = clipped_;
    op.clip = clip_;
    return op;
}

// The op's box: what it may touch, inside its clip and the frame.
void RetainedFrame::cut(Op& op, int x0, int y0, int x1, int y1) const {
    int c[4] = {0, 0, width_, height_};
    if (op.clipped) {
        // Right and bottom edges are exclusive. In a frame 100 wide, a clip at x = -10 of width 50
        // allows 0 to 40; one at x = 120 collapses to 100 to 100, which leaves the box empty.
        c[0] = std::clamp(op.clip.x, 0, width_);
        c[1] = std::clamp(op.clip.y, 0, height_);
        c[2] = std::clamp(op.clip.x + op.clip.w, c[0], width_);
        c[3] = std::clamp(op.clip.y + op.clip.h, c[1], height_);
    }
    op.box[0] = std::max(x0, c[0]);
    op.box[1] = std::max(y0, c[1]);
    op.box[2] = std::min(x1, c[2]);
    op.box[3] = std::min(y1, c[3]);
}

// An op that touches nothing is left out: drawing it would change no pixel.
void RetainedFrame::dropIfEmpty() {
    // Looks at the last op alone, so it must be called straight after that op's box is cut.
    const Op& op = now_.ops.back();
    if (op.box[0] >= op.box[2] || op.box[1] >= op.box[3]) now_.ops.pop_back();
}

void RetainedFrame::clear(SDL_Color c) {
    Op& op = add(Kind::Clear);
    op.colour = c;
    // A clear ignores the current clip. This comes before `cut`, which would otherwise shrink the
    // box to the clip.
    op.clipped = false;
    cut(op, 0, 0, width_, height_);
}

void RetainedFrame::fillRect(const SDL_FRect& r, SDL_Color c) {
    if (c.a == 0) return;
    Op& op = add(Kind::Fill);
    op.rect = r;
    op.colour = c;
    // As the raster cuts it to whole pixels.
    const int x = toPixel(r.x), y = toPixel(r.y);
    // Even a sliver takes one pixel: x = 10.7 with width 0.4 covers column 10.
    const int w = std::max(toPixel(r.w), 1), h = std::max(toPixel(r.h), 1);
    cut(op, x, y, x + w, y + h);
    dropIfEmpty();
}

void RetainedFrame::triangles(const SDL_Vertex* v, int vertexCount, const int* idx, int indexCount) {
    if (vertexCount <= 0 || indexCount < 3) return;
    Op& op = add(Kind::Triangles);
    // The arrays are copied, since they are read again in `finish` and compared in the next frame.
    // Offsets are stored rather than pointers because the vectors may move as they grow. The
    // indices stay relative to the op's own first vertex.
    op.firstVertex = static_cast<uint32_t>(now_.vertices.size());
    op.vertexCount = static_cast<uint32_t>(vertexCount);
    op.firstIndex = static_cast<uint32_t>(now_.indices.size());
    op.indexCount = static_cast<uint32_t>(indexCount);
    now_.vertices.insert(now_.vertices.end(), v, v + vertexCount);
    now_.indices.insert(now_.indices.end(), idx, idx + indexCount);
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    bool finite = true;
    for (int i = 0; i < vertexCount; ++i) {
        const float px = v[i].position.x, py = v[i].position.y;
        finite = finite && std::isfinite(px) && std::isfinite(py);
        x0 = std::min(x0, px);
        x1 = std::max(x1, px);
        y0 = std::min(y0, py);
        y1 = std::max(y1, py);
    }
    // A pixel is added on each side so that the box surely holds the edges: x from 10.2 to 19.5
    // gives 9 to 21. Points that are not finite cannot be bounded, so the op then claims the whole
    // frame.
    if (finite)
        cut(op, toPixel(std::floor(x0)) - 1, toPixel(std::floor(y0)) - 1, toPixel(std::ceil(x1)) + 1,
            toPixel(std::ceil(y1)) + 1);
    else
        cut(op, 0, 0, width_, height_);
    // Drops the empty op here rather than through `dropIfEmpty`, because its vertices and indices
    // must go too. They are trimmed first, as `op` is no longer valid after `pop_back`.
    if (op.box[0] >= op.box[2] || op.box[1] >= op.box[3]) {
        now_.vertices.resize(op.firstVertex);
        now_.indices.resize(op.firstIndex);
        now_.ops.pop_back();
    }
}

// Only the sprite's address is kept, so the sprite must live until `finish` has played the list.
void RetainedFrame::sprite(const RunSprite& s, int x, int y, uint32_t tint) {
    Op& op = add(Kind::Sprite);
    op.source = &s;
    op.x = x;
    op.y = y;
    op.tint = tint;
    cut(op, x, y, x + s.width(), y + s.height());
    dropIfEmpty();
}

void RetainedFrame::ownSprite(std::unique_ptr<RunSprite> s, int x, int y) {
    if (!s) return;
    sprite(*s, x, y);
    // `sprite` may have dropped the op as empty; then the picture is simply freed on return.
    // Otherwise the list takes ownership, and `fresh` makes `same` refuse the op, so its box is
    // repainted in this frame and again in the next.
    if (!now_.ops.empty() && now_.ops.back().source == s.get()) {
        now_.ops.back().fresh = true;
        now_.owned.push_back(std::move(s));
    }
}

void RetainedFrame::stretched(const SDL_Surface* src, int x, int y, int w, int h, uint32_t tint,
                              const std::vector<int>* rowClasses) {
    if (!src || w < 1 || h < 1) return;
    Op& op = add(Kind::Stretched);
    op.source = src;
    op.rows = rowClasses;
    op.x = x;
    op.y = y;
    op.w = w;
    op.h = h;
    op.tint = tint;
    cut(op, x, y, x + w, y + h);
    dropIfEmpty();
}

// Decides whether two ops would paint the same pixels. Sources are compared by address alone,
// without looking at their contents, so an address listed in `letGo_` never counts as equal: a new
// picture may have been put there. The binary search relies on `finish` having sorted that list.
// Colours, rectangles and vertices are compared byte by byte, so 0.0 and -0.0 differ, which costs
// no more than a repaint.
bool RetainedFrame::same(const Op& a, const List& la, const Op& b, const List& lb) const {
    if (a.kind != b.kind || a.fresh || b.fresh || a.clipped != b.clipped) return false;
    if (a.source && !letGo_.empty() && std::binary_search(letGo_.begin(), letGo_.end(), a.source))
        return false;
    if (a.clipped && !sameRect(a.clip, b.clip)) return false;
    auto sameColour = [](SDL_Color p, SDL_Color q) { return std::memcmp(&p, &q, sizeof p) == 0; };
    switch (a.kind) {
    case Kind::Clear:
        return sameColour(a.colour, b.colour);
    case Kind::Fill:
        return sameColour(a.colour, b.colour) && std::memcmp(&a.rect, &b.rect, sizeof a.rect) == 0;
    case Kind::Sprite:
        return a.source == b.source && a.x == b.x && a.y == b.y && a.tint == b.tint;
    case Kind::Stretched:
        return a.source == b.source && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
               a.tint == b.tint;
    case Kind::Triangles:
        return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
               std::memcmp(la.vertices.data() + a.firstVertex, lb.vertices.data() + b.firstVertex,
                           a.vertexCount * sizeof(SDL_Vertex)) == 0 &&
               std::memcmp(la.indices.data() + a.firstIndex, lb.indices.data() + b.firstIndex,
                           a.indexCount * sizeof(int)) == 0;
    }
    return false;
}

// `list` must be the one the op was added to, because triangles are found through its offsets.
// Only ops of `now_` are played; those of `last_` are just compared, so their source pointers are
// not followed.
void RetainedFrame::play(SoftwareRaster& raster, const Op& op, const List& list) {
    // Set for every op, so that one op's clip does not carry over to the next.
    raster.setClip(op.clipped ? &op.clip : nullptr);
    switch (op.kind) {
    case Kind::Clear:
        raster.clear(op.colour);
        break;
    case Kind::Fill:
        raster.fillRect(op.rect, op.colour);
        break;
    case Kind::Sprite:
        raster.sprite(*static_cast<const RunSprite*>(op.source), op.x, op.y, op.tint);
        break;
    case Kind::Stretched:
        raster.stretched(static_cast<const SDL_Surface*>(op.source), op.x, op.y, op.w, op.h, op.tint,
                         op.rows);
        break;
    case Kind::Triangles:
        raster.triangles(list.vertices.data() + op.firstVertex, static_cast<int>(op.vertexCount),
                         list.indices.data() + op.firstIndex, static_cast<int>(op.indexCount));
        break;
    }
}

// Plays ops `from` up to but not including `to`, in order, leaving out those whose box misses the
// bounds. Null bounds mean the whole frame.
void RetainedFrame::drawRange(SoftwareRaster& raster, size_t from, size_t to, const Box* bounds) {
    const int b[4] = {bounds ? bounds->x0 : 0, bounds ? bounds->y0 : 0, bounds ? bounds->x1 : width_,
                      bounds ? bounds->y1 : height_};
    raster.setBounds(bounds ? b : nullptr);
    for (size_t i = from; i < to; ++i) {
        const Op& op = now_.ops[i];
        if (bounds && (op.box[2] <= b[0] || op.box[0] >= b[2] || op.box[3] <= b[1] || op.box[1] >= b[3]))
            continue;
        play(raster, op, now_);
    }
    raster.finish();
    raster.setBounds(nullptr);
    raster.setClip(nullptr);
}

void RetainedFrame::compare(size_t i, size_t n, size_t j, size_t m) {
    // Walked side by side; where they part, the nearest op further on in either list that meets the
    // other's brings them together again. Ops met this way keep their order, so a pixel that neither
    // an unmet op nor a changed one reaches comes out as it was.
    const auto& a = now_.ops;
    const auto& b = last_.ops;
    while (i < n && j < m) {
        // For example, new A X B against old A B: after A, X does not match B, but the new list's
        // next op does, so only X is marked and B matches again.
        if (same(a[i], now_, b[j], last_)) {
            ++i;
            ++j;
            continue;
        }
        size_t skipNew = 0, skipOld = 0;
        // The limit keeps long, very different lists from costing too much. A match further on is
        // missed, which marks more than needed but leaves no change out.
        for (size_t d = 1; d <= kLookAhead && (i + d < n || j + d < m); ++d) {
            if (i + d < n && same(a[i + d], now_, b[j], last_)) {
                skipNew = d;
                break;
            }
            if (j + d < m && same(a[i], now_, b[j + d], last_)) {
                skipOld = d;
                break;
            }
        }
        if (skipNew == 0 && skipOld == 0) skipNew = skipOld = 1; // one op in place of another
        // Boxes from both lists are marked: the new op's place must be painted and the old op's
        // place uncovered. A sprite that moved thus marks where it was and where it is.
        for (size_t k = 0; k < skipNew; ++k)
            dirty(a[i++]);
        for (size_t k = 0; k < skipOld; ++k)
            dirty(b[j++]);
    }
    for (; i < n; ++i)
        dirty(a[i]);
    for (; j < m; ++j)
        dirty(b[j]);
}

bool RetainedFrame::mostlyDirty() const {
    long area = 0;
    for (const Box& d : dirty_)
        area += d.area();
    // True above three fifths of the frame, where drawing everything replaces going through the
    // rectangles. `addDirty` keeps the rectangles apart, so no pixel is counted twice.
    return area * 5 > static_cast<long>(width_) * height_ * 3;
}

// A full-frame fill that lets what is under it show (a panel's dimming), with no clear after it.
size_t RetainedFrame::veil() const {
    // Gives the index of the first such fill after the last clear, or `kNoVeil`. An op before a
    // clear does not matter, as the clear covers the whole frame.
    const auto& ops = now_.ops;
    size_t at = kNoVeil;
    for (size_t i = 0; i < ops.size(); ++i) {
        const Op& op = ops[i];
        if (op.kind == Kind::Clear)
            at = kNoVeil;
        else if (at == kNoVeil && op.kind == Kind::Fill && op.colour.a < 255 && op.box[0] == 0 &&
                 op.box[1] == 0 && op.box[2] == width_ && op.box[3] == height_)
            at = i;
    }
    return at;
}

void RetainedFrame::copy(SDL_Surface* from, SDL_Surface* to, const Box& b) {
    // Works in bytes, four to a pixel, each surface with its own pitch. The box must lie inside
    // both.
    for (int y = b.y0; y < b.y1; ++y)
        std::memcpy(static_cast<uint8_t*>(to->pixels) + y * to->pitch + b.x0 * 4,
                    static_cast<const uint8_t*>(from->pixels) + y * from->pitch + b.x0 * 4,
                    static_cast<size_t>(b.x1 - b.x0) * 4);
}

void RetainedFrame::dirty(const Op& op) {
    addDirty({op.box[0], op.box[1], op.box[2], op.box[3]});
}

void RetainedFrame::addDirty(Box b) {
    if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
    // Rectangles that meet, or whose union costs little more than the two, become one.
    for (size_t i = 0; i < dirty_.size();) {
        const Box& e = dirty_[i];
        const Box u = unite(b, e);
        const bool meet = b.x0 <= e.x1 && e.x0 <= b.x1 && b.y0 <= e.y1 && e.y0 <= b.y1;
        // Touching edges count as meeting. Two 10 × 10 boxes at x = 0 and x = 50 have a union of
        // 600 pixels, well under 200 + 4096, so they merge.
        if (meet || u.area() <= b.area() + e.area() + 4096) {
            b = u;
            dirty_.erase(dirty_.begin() + static_cast<long>(i));
            // The grown box may now meet rectangles already passed, so the search starts over.
            i = 0;
            continue;
        }
        ++i;
    }
    dirty_.push_back(b);
    if (dirty_.size() <= kMostRectangles) return;
    // One too many: the two whose union adds the least become one (which may meet a third).
    size_t bi = 0, bj = 1;
    long best = -1;
    for (size_t i = 0; i < dirty_.size(); ++i)
        for (size_t j = i + 1; j < dirty_.size(); ++j) {
            const long added = unite(dirty_[i], dirty_[j]).area() - dirty_[i].area() - dirty_[j].area();
            if (best < 0 || added < best) {
                best = added;
                bi = i;
                bj = j;
            }
        }
    const Box u = unite(dirty_[bi], dirty_[bj]);
    // `bj` is greater than `bi`, so it is erased first; the other order would shift it.
    dirty_.erase(dirty_.begin() + static_cast<long>(bj));
    dirty_.erase(dirty_.begin() + static_cast<long>(bi));
    // Two rectangles went and at most one comes back, so the count is within the limit again and
    // this call does not need to merge a pair once more.
    addDirty(u);
}

// Brings the target up to date with the recorded list, then makes that list the one to compare
// with next time. The surface that a comparison starts from must hold exactly the old ops it is
// compared with: the target holds all of the last list, and the layer holds only those below the
// last veil. With no last frame, everything is drawn.
void RetainedFrame::finish() {
    const Box all{0, 0, width_, height_};
    const size_t n = now_.ops.size(), m = last_.ops.size();
    const size_t k = veil();
    // Sorted before the first `compare`, for the binary search in `same`.
    std::sort(letGo_.begin(), letGo_.end());
    dirty_.clear();
    lastRedrawn_ = 0;
    bool whole = !haveLast_;
    if (k == kNoVeil) {
        if (!whole && lastVeil_ != kNoVeil) {
            // The veil is gone (a panel closed): what lay under it is the place to start from.
            copy(layer_, target_, all);
            // The layer now in the target holds only the ops below the old veil, so the comparison
            // stops there. The ops that lay over the veil count as new if they are still drawn.
            compare(0, n, 0, lastVeil_);
            whole = mostlyDirty();
        } else if (!whole) {
            compare(0, n, 0, m);
            whole = mostlyDirty();
        }
        if (whole) dirty_.assign(1, all);
        for (const Box& d : dirty_) {
            drawRange(raster_, 0, n, whole ? nullptr : &d);
            lastRedrawn_ += d.area();
        }
    } else {
        // Under a veil the frame is drawn in two: what lies under it, kept in a layer of its own, and
        // the veil with what lies over it, drawn on a copy of the layer.
        if (!layer_) {
            layer_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
            layerRaster_.emplace(layer_);
        }
        // The layer matches the last frame only if that frame had a veil too; a layer left from an
        // earlier one is out of date.
        const bool layered = haveLast_ && lastVeil_ != kNoVeil;
        if (layered) {
            compare(0, k, 0, lastVeil_);
        } else if (haveLast_) {
            // The frame holds the whole of the last list: the layer starts from it.
            copy(target_, layer_, all);
            compare(0, k, 0, m);
        }
        bool wholeLayer = !haveLast_ || mostlyDirty();
        if (wholeLayer) dirty_.assign(1, all);
        for (const Box& d : dirty_)
            drawRange(*layerRaster_, 0, k, wholeLayer ? nullptr : &d);
        // When the veil has just appeared, or the layer was redrawn whole, the target has to be
        // put together again everywhere.
        whole = !layered || wholeLayer;
        if (!whole) {
            // `dirty_` still holds the layer's changes, and this adds those of the veil and what
            // lies over it. The target is thus repainted wherever either part changed.
            compare(k, n, lastVeil_, m);
            whole = mostlyDirty();
        }
        if (whole) dirty_.assign(1, all);
        for (const Box& d : dirty_) {
            // The layer's pixels go back before the veil is drawn; laid over its own earlier
            // result, the see-through fill would dim the picture twice.
            copy(layer_, target_, d);
            drawRange(raster_, k, n, whole ? nullptr : &d);
            // Counts pixels repainted in the target only, not those redrawn in the layer.
            lastRedrawn_ += d.area();
        }
    }
    lastVeil_ = k;
    if (checkFrame_) check();
    // Owned sprites move along with their list. `now_` takes over the older list and is emptied
    // for the next frame.
    std::swap(now_, last_);
    now_.reset();
    haveLast_ = true;
    // Cleared only now, after the comparisons that needed the addresses.
    letGo_.clear();
}

} // namespace pf
