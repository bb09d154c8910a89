/*
 * Turns SVG files into bitmaps at the pixel size asked for, and caches them with their turned and
 * tinted copies. A request looks up the raster for its path, size and mirroring, makes it from the
 * parsed source if need be, then bakes any turn or tint from its pixels. While a size keeps
 * changing or the frame's budget is spent, another raster is handed back to be stretched. Entries
 * note the frame they were last used in; the end-of-frame step drops old ones and refills the
 * budgets, so it has to run once per frame.
 */
#include "engine/render/PictureTextures.h"

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include "engine/render/PixelOps.h"
#include "engine/render/Resampler.h"

namespace pf {

namespace {

// Per frame of window play: new rasters from SVG, and pixels of turned or tinted copies.
constexpr int kRastersPerFrame = 12;
// The header starts both budgets at these same numbers, so a change here needs one there. A turned
// 500 × 400 picture costs 400000, so three such copies fit in a frame and the fourth waits.
constexpr long kBakePixelsPerFrame = 1500000;
// Frames a copy may go undrawn before it is let go.
constexpr uint64_t kKeepBases = 300;
constexpr uint64_t kKeepBaked = 60;
// Frames a size must be asked for in a row before it gets a raster of its own (a tenth of a second).
constexpr uint64_t kHoldFrames = 6;

// Makes the colour part of a cache key, so tints that round to the same bytes share one copy. A
// channel of 0.5 gives 127.5 and rounds to 128.
uint32_t packed(Color c) {
    auto b = [](float f) { return static_cast<uint32_t>(std::lround(clamp01(f) * 255.0f)); };
    return (b(c.a) << 24) | (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

Color unpacked(uint32_t p) {
    return {static_cast<float>((p >> 16) & 0xffu) / 255.0f, static_cast<float>((p >> 8) & 0xffu) / 255.0f,
            static_cast<float>(p & 0xffu) / 255.0f, static_cast<float>(p >> 24) / 255.0f};
}

// SDL_image's SVG reader takes a gradient's bare fractions (x2="1", r="0.75") as user-space lengths,
// so the whole shape gets the last stop's colour; written as percentages they are read as meant.
std::string gradientFractionsAsPercent(const std::string& svg) {
    static const std::regex tag(R"(<(linear|radial)Gradient\b[^>]*>)");
    static const std::regex attr(
        R"(\b(x1|y1|x2|y2|cx|cy|r|fx|fy)\s*=\s*(["'])\s*([-+]?[\d.]+(?:[eE][-+]?\d+)?)\s*\2)");
    std::string out;
    auto begin = std::sregex_iterator(svg.begin(), svg.end(), tag);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        std::string t = m.str();
        // Gradients in user space give real lengths, which percentages would change, so their tags
        // are copied untouched.
        if (t.find("userSpaceOnUse") == std::string::npos) {
            std::string fixed;
            size_t at = 0;
            for (auto a = std::sregex_iterator(t.begin(), t.end(), attr); a != std::sregex_iterator(); ++a) {
                fixed += t.substr(at, static_cast<size_t>(a->position()) - at);
                fixed += fmt::format("{}=\"{}%\"", (*a)[1].str(), std::stod((*a)[3].str()) * 100.0);
                at = static_cast<size_t>(a->position() + a->length());
            }
            // The attribute iterators point into t, so it may be replaced only after their loop.
            t = fixed + t.substr(at);
        }
        out += svg.substr(last, static_cast<size_t>(m.position()) - last) + t;
        last = static_cast<size_t>(m.position() + m.length());
    }
    return out + svg.substr(last);
}

} // namespace

// An Entry does not free its raw pointers by itself, so they are released by hand. The renderer
// has to outlive this object, as the textures belong to it.
PictureTextures::~PictureTextures() {
    for (auto& [k, e] : bases_)
        release(e, true);
    for (auto& [k, e] : baked_)
        release(e, true);
    for (auto& [k, e] : dots_)
        release(e, true);
    for (auto& e : letGo_)
        release(e, true);
}

// The entry is left empty, but erasing it from its map is up to the caller. Deferring keeps pixels
// alive that an Image returned earlier in the frame may still point at. Moving only copies the raw
// pointers, so without the reset two entries would free the same surface.
void PictureTextures::release(Entry& e, bool now) {
    if (!now) {
        letGo_.push_back(std::move(e));
        e = {};
        return;
    }
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.surface) SDL_FreeSurface(e.surface);
    e = {};
}

int PictureTextures::Entry::width() const {
    int w = 0;
    if (sprite) w = sprite->width();
    else if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, nullptr);
    return w;
}

int PictureTextures::Entry::height() const {
    int h = 0;
    if (sprite) h = sprite->height();
    else if (texture) SDL_QueryTexture(texture, nullptr, nullptr, nullptr, &h);
    return h;
}

// Takes over s, which is either kept in the entry or freed here. A null s gives an unusable entry,
// and the callers still put that in their maps.
PictureTextures::Entry PictureTextures::store(SDL_Surface* s, bool keepSurface) {
    Entry e;
    if (!s) return e;
    if (!renderer_) {
        e.sprite = RunSprite::from(s);
    } else {
        e.texture = SDL_CreateTextureFromSurface(renderer_, s);
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        }
    }
    if (keepSurface)
        e.surface = s;
    else
        SDL_FreeSurface(s);
    e.used = frame_;
    return e;
}

// A path is read once and the outcome kept, even a failure, so later changes to the file are not
// seen. The reference stays valid because std::map does not move its elements.
const PictureTextures::Source& PictureTextures::source(const std::string& path) {
    auto it = sources_.find(path);
    if (it != sources_.end()) return it->second;
    Source src;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    auto open = text.find("<svg");
    auto close = open == std::string::npos ? open : text.find('>', open);
    if (close != std::string::npos) {
        std::string tag = text.substr(open, close - open);
        std::smatch m;
        static const std::regex viewBox(
            R"(viewBox\s*=\s*["']\s*([-\d.eE+]+)[\s,]+([-\d.eE+]+)[\s,]+([\d.eE+]+)[\s,]+([\d.eE+]+)\s*["'])");
        static const std::regex width(R"(\swidth\s*=\s*["']\s*([\d.eE+]+)(px)?\s*["'])");
        static const std::regex height(R"(\sheight\s*=\s*["']\s*([\d.eE+]+)(px)?\s*["'])");
        std::smatch w, h;
        // The viewBox wins, as it also gives the origin. Without it both width and height are
        // needed; with neither, the sizes stay 0 and ok ends up false.
        if (std::regex_search(tag, m, viewBox)) {
            src.vx = std::stof(m[1].str());
            src.vy = std::stof(m[2].str());
            src.vw = std::stof(m[3].str());
            src.vh = std::stof(m[4].str());
        } else if (std::regex_search(tag, w, width) && std::regex_search(tag, h, height)) {
            src.vw = std::stof(w[1].str());
            src.vh = std::stof(h[1].str());
        }
        auto end = text.rfind("</svg>");
        if (tag.back() != '/' && end != std::string::npos && end > close)
            src.inner = gradientFractionsAsPercent(text.substr(close + 1, end - close - 1));
        src.ok = src.vw > 0 && src.vh > 0;
    }
    return sources_.emplace(path, std::move(src)).first->second;
}

// Null only when the source is not ok; a failed rasterising still gets an entry, so callers check
// usable(). An interim entry would be returned as it is, so find erases it first.
PictureTextures::Entry* PictureTextures::base(const BaseKey& key) {
    auto it = bases_.find(key);
    if (it != bases_.end()) return &it->second;
    const auto& [path, w, h, flips] = key;
    const Source& src = source(path);
    if (!src.ok) return nullptr;
    // The picture's own content, stretched to w × h pixels (and mirrored) by a transform around it.
    float sx = static_cast<float>(w) / src.vw, sy = static_cast<float>(h) / src.vh;
    float a = (flips & 1) ? -sx : sx, d = (flips & 2) ? -sy : sy;
    // Moves the viewBox's corner to the bitmap's. For x from 10 to 60 drawn 100 wide, sx is 2 and
    // e is -20, taking 10 to 0 and 60 to 100. Mirrored, a is -2 and e is 120, taking 10 to 100 and
    // 60 to 0.
    float e = (flips & 1) ? w + sx * src.vx : -sx * src.vx, f = (flips & 2) ? h + sy * src.vy : -sy * src.vy;
    std::string svg = fmt::format(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )svg"
        R"svg(width="{0}" height="{1}" viewBox="0 0 {0} {1}"><g transform="matrix({2} 0 0 {3} {4} {5})">)svg"
        "{6}</g></svg>",
        w, h, a, d, e, f, src.inner);
    // The stream reads straight from svg's buffer, so the string has to live until loading is
    // done. The loader leaves the stream open for us to close.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = rw ? PixelOps::toArgb(IMG_LoadSizedSVG_RW(rw, w, h)) : nullptr;
    if (rw) SDL_RWclose(rw);
    --rastersLeft_;
    return &bases_.emplace(key, store(s, true)).first->second;
}

// Keys sort by path first, so a picture's sizes lie together. Among square rasters of 32, 64 and
// 128, a request for 50 gets 64 and one for 200 gets 128. Interim entries are skipped, so nothing
// is resampled twice.
PictureTextures::Entry* PictureTextures::stretchSource(const BaseKey& key) {
    const auto& [path, w, h, flips] = key;
    Entry* larger = nullptr;
    Entry* largest = nullptr;
    long largerArea = 0, largestArea = 0;
    for (auto it = bases_.lower_bound({path, INT32_MIN, INT32_MIN, INT32_MIN});
         it != bases_.end() && std::get<0>(it->first) == path; ++it) {
        if (std::get<3>(it->first) != flips || !it->second.surface || it->second.interim) continue;
        const int bw = std::get<1>(it->first), bh = std::get<2>(it->first);
        const long area = static_cast<long>(bw) * bh;
        if (bw >= w && bh >= h && (!larger || area < largerArea)) {
            larger = &it->second;
            largerArea = area;
        }
        if (!largest || area > largestArea) {
            largest = &it->second;
            largestArea = area;
        }
    }
    return larger ? larger : largest;
}

// The key must have no entry yet: assigning over one would lose its surface without freeing it.
PictureTextures::Entry* PictureTextures::resized(const BaseKey& key, const Entry& from) {
    SDL_Surface* s = PixelOps::scaled(from.surface, std::get<1>(key), std::get<2>(key));
    Entry e = store(s, true);
    e.interim = true;
    return &bases_.insert_or_assign(key, std::move(e)).first->second;
}

// A size first asked for in frame 100 and in each frame after gets 0 there and 6 in frame 106,
// when it counts as held. A missed frame restarts the count; a second call within a frame changes
// nothing.
uint64_t PictureTextures::askedInARow(const BaseKey& key) {
    // Frames are counted from one here, so that zero means never.
    Asked& a = asked_[key];
    const uint64_t now = frame_ + 1;
    if (a.last + 1 < now) a.since = now;
    a.last = now;
    return now - a.since;
}

// A raster of the same picture at another size, to stretch while this frame's budget is spent.
PictureTextures::Entry* PictureTextures::standIn(const BaseKey& key) {
    Entry* best = nullptr;
    int bestDiff = 0;
    for (auto it = bases_.lower_bound({std::get<0>(key), INT32_MIN, INT32_MIN, INT32_MIN});
         it != bases_.end() && std::get<0>(it->first) == std::get<0>(key); ++it) {
        if (!it->second.usable() || std::get<3>(it->first) != std::get<3>(key)) continue;
        int diff = std::abs(std::get<1>(it->first) - std::get<1>(key)) +
                   std::abs(std::get<2>(it->first) - std::get<2>(key));
        if (!best || diff < bestDiff) {
            best = &it->second;
            bestDiff = diff;
        }
    }
    return best;
}

PictureTextures::Image PictureTextures::picture(const std::string& path, int w, int h, bool flipX, bool flipY,
                                                float angle, Color tint) {
    return find(path, w, h, flipX, flipY, angle, tint, false);
}

void PictureTextures::prepare(const std::string& path, int w, int h, bool flipX, bool flipY, float angle,
                              Color tint) {
    find(path, w, h, flipX, flipY, angle, tint, true);
}

void PictureTextures::releasePrepared() {
    for (auto& [k, e] : bases_)
        e.prepared = false;
    for (auto& [k, e] : baked_)
        e.prepared = false;
}

PictureTextures::Image PictureTextures::find(const std::string& path, int w, int h, bool flipX, bool flipY,
                                             float angle, Color tint, bool preparing) {
    if (w < 1 || h < 1 || w > 8192 || h > 8192) return {};
    BaseKey key{path, w, h, (flipX ? 1 : 0) | (flipY ? 2 : 0)};
    auto found = bases_.find(key);
    Entry* b = found != bases_.end() ? &found->second : nullptr;
    // Whole degrees from 0 to 359 limit the number of turned copies: 12.4 shares the one for 12,
    // and -90 becomes 270.
    int turn = static_cast<int>(std::lround(angle)) % 360;
    if (turn < 0) turn += 360;
    uint32_t t = packed(tint);
    // Sprites take their tint as they are drawn; only turns are baked for them.
    const uint32_t drawTint = renderer_ ? 0xffffffffu : t;
    if (!renderer_) t = 0xffffffffu;

    if (preparing) {
        if (b && b->interim) {
            release(*b);
            bases_.erase(key);
            b = nullptr;
        }
        if (!b) b = base(key);
        asked_.erase(key);
    } else if (!b || b->interim) {
        // A size without a raster of its own: an animated scale passes through it, or it is new. Until
        // it has held for a moment it is drawn from a raster at another size, so a picture that grows
        // or shrinks is rasterised once, not at every size on the way.
        const bool held = askedInARow(key) >= kHoldFrames;
        // The interim entry has to leave the map, or base would find it and return it again.
        if (b && held) {
            release(*b);
            bases_.erase(key);
            b = nullptr;
        }
        Entry* from = b ? nullptr : stretchSource(key);
        if (!b && from && !held) {
            from->used = frame_;
            if (renderer_) {
                // The renderer stretches, turns and tints as it draws.
                return {from->texture, nullptr, from->width(), from->height(), false};
            }
            if (turn == 0) {
                if (from->rowClasses.empty()) from->rowClasses = Resampler::rowClasses(from->surface);
                return {nullptr, nullptr, w, h, true, drawTint, from->surface, &from->rowClasses};
            }
            b = resized(key, *from);
        }
        if (!b && budgeted_ && rastersLeft_ <= 0) {
            if (Entry* s = standIn(key)) {
                s->used = frame_;
                return {s->texture, s->sprite.get(), s->width(), s->height(), false};
            }
        }
        if (!b) {
            b = base(key);
            asked_.erase(key);
        }
    }
    if (!b || !b->usable()) return {};
    b->used = frame_;
    if (preparing) b->prepared = true;
    if (turn == 0 && t == 0xffffffffu) return {b->texture, b->sprite.get(), w, h, true, drawTint};

    BakedKey bk{path, w, h, std::get<3>(key), turn, t};
    auto it = baked_.find(bk);
    if (it == baked_.end()) {
        long cost = static_cast<long>(w) * h * (turn ? 2 : 1);
        // Hands out the plain base for this frame; the false tells the drawer that the turn and
        // tint are not in it.
        if (budgeted_ && !preparing && bakePixelsLeft_ < cost) return {b->texture, b->sprite.get(), w, h, false};
        bakePixelsLeft_ -= cost;
        SDL_Surface* s = t == 0xffffffffu ? nullptr : PixelOps::tinted(b->surface, unpacked(t));
        if (turn) {
            SDL_Surface* r = PixelOps::turned(s ? s : b->surface, static_cast<float>(turn));
            // Only the tinted intermediate is freed here; b->surface still belongs to the base.
            if (s) SDL_FreeSurface(s);
            s = r;
        }
        it = baked_.emplace(bk, store(s, false)).first;
    }
    it->second.used = frame_;
    if (preparing) it->second.prepared = true;
    if (!it->second.usable()) return {};
    // The copy's own size is reported, since a turn changes it: 40 × 20 turned by 90 degrees is 20
    // × 40.
    return {it->second.texture, it->second.sprite.get(), it->second.width(), it->second.height(), true, drawTint};
}

// Rounding leaves 33 possible alphas: 0.51 × 32 is 16.32, which becomes 16 and gives 0.5. Without
// a renderer there is one white dot for each diameter.
PictureTextures::Image PictureTextures::dot(int diameter, Color tint) {
    diameter = std::clamp(diameter, 1, 1024);
    // Fading particles would otherwise bake a dot for every step of their alpha.
    tint.a = std::round(clamp01(tint.a) * 32.0f) / 32.0f;
    // A sprite dot is white and takes its colour as it is drawn.
    const uint32_t drawTint = renderer_ ? 0xffffffffu : packed(tint);
    const Color baked = renderer_ ? tint : Color::white();
    auto key = std::make_pair(diameter, packed(baked));
    auto it = dots_.find(key);
    if (it == dots_.end()) it = dots_.emplace(key, store(PixelOps::dot(diameter, baked), false)).first;
    it->second.used = frame_;
    return {it->second.texture, it->second.sprite.get(), diameter, diameter, it->second.usable(), drawTint};
}

void PictureTextures::takeLetGo(std::vector<const void*>& out) {
    out.insert(out.end(), letGoAddresses_.begin(), letGoAddresses_.end());
    letGoAddresses_.clear();
}

// The frame advances first, so an entry used in the frame just ended is one frame old. Unless
// prepared, a base last used in frame 10 goes when frame_ reaches 311, a baked copy or dot at 71.
void PictureTextures::endFrame() {
    ++frame_;
    rastersLeft_ = kRastersPerFrame;
    bakePixelsLeft_ = kBakePixelsPerFrame;
    auto sweep = [&](auto& m, uint64_t keep) {
        for (auto it = m.begin(); it != m.end();) {
            if (frame_ - it->second.used > keep && !it->second.prepared) {
                release(it->second);
                it = m.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(bases_, kKeepBases);
    sweep(baked_, kKeepBaked);
    sweep(dots_, kKeepBaked);
    // Addresses are noted before the freeing, as a later sprite or surface may be given the same
    // one. They are only for comparing, since nothing is left behind them.
    for (auto& e : letGo_) {
        if (e.sprite) letGoAddresses_.push_back(e.sprite.get());
        if (e.surface) letGoAddresses_.push_back(e.surface);
        release(e, true);
    }
    letGo_.clear();
    for (auto it = asked_.begin(); it != asked_.end();) {
        if (it->second.last < frame_) it = asked_.erase(it); // not asked for in the frame just ended
        else ++it;
    }
}

} // namespace pf
