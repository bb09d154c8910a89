#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace pf {

/// Pictures made ready for one SDL_Renderer. A picture is rasterised from its SVG at exactly the pixel
/// size (and mirroring) it is drawn at, so it is sharp at any window size; turned and tinted copies are
/// baked from that raster. All of them blit one to one, which SDL's software renderer does fast (it
/// scales, turns and tints slowly). Copies not drawn for a while are let go.
class PictureTextures {
  public:
    struct Image {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        /// True: exactly as asked, to be drawn 1:1 centred. False: a stand-in (this frame's baking
        /// budget is spent) to be stretched, turned and tinted while drawing.
        bool baked = false;
    };

    explicit PictureTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    /// The picture at w × h pixels, mirrored, turned `angle` degrees counter-clockwise and tinted.
    /// No texture when the file cannot be read.
    Image picture(const std::string& path, int w, int h, bool flipX, bool flipY, float angle, Color tint);
    /// A round dot `diameter` pixels across in `tint`.
    Image dot(int diameter, Color tint);
    /// Window play spreads the rasterising of many new pictures over frames; off-screen drawing does
    /// everything in the frame asked, so a screenshot never shows a stand-in.
    void setBudgeted(bool budgeted) { budgeted_ = budgeted; }
    void endFrame();
    [[nodiscard]] size_t size() const { return bases_.size() + baked_.size() + dots_.size(); }

  private:
    struct Entry {
        SDL_Surface* surface = nullptr; // kept for bases, to bake from
        SDL_Texture* texture = nullptr;
        uint64_t used = 0;
    };
    struct Source {
        bool ok = false;
        std::string inner; // the content of the root <svg> element
        float vx = 0, vy = 0, vw = 0, vh = 0;
    };
    using BaseKey = std::tuple<std::string, int, int, int>;                 // path, w, h, mirroring
    using BakedKey = std::tuple<std::string, int, int, int, int, uint32_t>; // … angle, tint
    const Source& source(const std::string& path);
    Entry* base(const BaseKey& key);
    Entry* standIn(const BaseKey& key);
    Entry store(SDL_Surface* s, bool keepSurface);
    void release(Entry& e);

    SDL_Renderer* renderer_;
    std::map<std::string, Source> sources_;
    std::map<BaseKey, Entry> bases_;
    std::map<BakedKey, Entry> baked_;
    std::map<std::pair<int, uint32_t>, Entry> dots_;
    uint64_t frame_ = 0;
    bool budgeted_ = false;
    int rastersLeft_ = 12;
    long bakePixelsLeft_ = 1500000;
};

} // namespace pf
