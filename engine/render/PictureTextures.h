#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Math.h"
#include "engine/render/RunSprite.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace pf {

/// Pictures made ready for one SDL_Renderer. A picture is rasterised from its SVG at exactly the pixel
/// size (and mirroring) it is drawn at, so it is sharp at any window size; turned and tinted copies are
/// baked from that raster. All of them blit one to one, which SDL's software renderer does fast (it
/// scales, turns and tints slowly). Copies not drawn for a while are let go. Made for the off-screen
/// frame instead (no renderer), they are run sprites that our own blitter draws, tinted as they are
/// drawn, so only turns are baked.
class PictureTextures {
  public:
    struct Image {
        SDL_Texture* texture = nullptr;
        const RunSprite* sprite = nullptr; ///< for the off-screen frame
        int w = 0, h = 0;
        /// True: exactly as asked, to be drawn 1:1 centred. False: a stand-in (this frame's baking
        /// budget is spent) to be stretched, turned and tinted while drawing.
        bool baked = false;
        /// For a sprite: the tint to draw it with (ARGB; all ones for none).
        uint32_t tint = 0xffffffffu;
        /// For the off-screen frame, a picture at a passing size: a raster of it at another size, to
        /// be stretched to w × h as it is drawn.
        const SDL_Surface* stretch = nullptr;
        const std::vector<int>* stretchRows = nullptr; ///< its row classes (Resampler::rowClasses)
        [[nodiscard]] bool usable() const { return texture || sprite || stretch; }
    };

    /// With a renderer: textures for it. Null: run sprites for the off-screen frame.
    explicit PictureTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    /// The picture at w × h pixels, mirrored, turned `angle` degrees counter-clockwise and tinted.
    /// No texture when the file cannot be read.
    Image picture(const std::string& path, int w, int h, bool flipX, bool flipY, float angle, Color tint);
    /// Makes the picture ready as `picture` would, before it is drawn (a scene's pictures when it
    /// loads), and keeps it until `releasePrepared`: a panel that comes up later finds it made.
    void prepare(const std::string& path, int w, int h, bool flipX, bool flipY, float angle, Color tint);
    /// What the last scene prepared may be let go once it is not drawn for a while.
    void releasePrepared();
    /// A round dot `diameter` pixels across in `tint`.
    Image dot(int diameter, Color tint);
    /// Window play spreads the rasterising of many new pictures over frames; off-screen drawing does
    /// everything in the frame asked, so a screenshot never shows a stand-in.
    void setBudgeted(bool budgeted) { budgeted_ = budgeted; }
    /// Lets go what the frame no longer needs: a picture let go in a frame is kept until its end.
    void endFrame();
    /// Moves into `out` the addresses of the sprites and rasters let go since the last call: one drawn
    /// before may now stand for another picture.
    void takeLetGo(std::vector<const void*>& out);
    [[nodiscard]] size_t size() const { return bases_.size() + baked_.size() + dots_.size(); }

  private:
    struct Entry {
        SDL_Surface* surface = nullptr; // kept for bases, to bake from
        SDL_Texture* texture = nullptr;
        std::unique_ptr<RunSprite> sprite;
        uint64_t used = 0;
        /// Resampled from another size while the picture's size kept changing; rasterised properly once
        /// the size holds.
        bool interim = false;
        /// Made ready for the scene: kept while it is not drawn.
        bool prepared = false;
        /// Its rows' classes, once it has been stretched.
        std::vector<int> rowClasses;
        [[nodiscard]] bool usable() const { return texture || sprite; }
        [[nodiscard]] int width() const;
        [[nodiscard]] int height() const;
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
    /// The raster to stretch for a size not rasterised: the smallest one at least as large, else the
    /// largest (null when the picture has none).
    Entry* stretchSource(const BaseKey& key);
    /// A base resampled from another raster, for a size that is only passing (to turn or tint).
    Entry* resized(const BaseKey& key, const Entry& from);
    /// Frames in a row (before this one) that the size has been asked for without a raster of its own.
    uint64_t askedInARow(const BaseKey& key);
    Image find(const std::string& path, int w, int h, bool flipX, bool flipY, float angle, Color tint,
               bool preparing);
    Entry store(SDL_Surface* s, bool keepSurface);
    /// Into the frame's let-go pile, freed at its end (`now`: at once).
    void release(Entry& e, bool now = false);

    SDL_Renderer* renderer_;
    std::map<std::string, Source> sources_;
    std::map<BaseKey, Entry> bases_;
    std::map<BakedKey, Entry> baked_;
    std::map<std::pair<int, uint32_t>, Entry> dots_;
    struct Asked {
        uint64_t since = 0, last = 0; // frames
    };
    std::map<BaseKey, Asked> asked_; // sizes asked for that have no raster of their own
    uint64_t frame_ = 0;
    std::vector<Entry> letGo_;
    std::vector<const void*> letGoAddresses_;
    bool budgeted_ = false;
    int rastersLeft_ = 12;
    long bakePixelsLeft_ = 1500000;
};

} // namespace pf
