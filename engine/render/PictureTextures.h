#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace pf {

/// Pictures rasterised for one SDL_Renderer. Each picture is rasterised at the size it is drawn at,
/// rounded up to a step of a quarter octave, so it stays sharp at any window size without a new raster
/// for every small change of scale. Textures not drawn for a while are let go.
class PictureTextures {
public:
    struct Image {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };

    explicit PictureTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    /// The picture rasterised for drawing at `pixels` (w, h) from a picture of `natural` viewBox size;
    /// null texture when it cannot be read.
    Image picture(const std::string& path, Vec2 natural, Vec2 pixels);
    /// A white round dot about `diameter` pixels across, with a soft edge.
    Image dot(float diameter);
    /// Drops textures not used in the last `frames` calls of endFrame.
    void endFrame(int frames = 300);
    [[nodiscard]] size_t size() const { return cache_.size(); }

private:
    struct Entry {
        Image image;
        uint64_t used = 0;
    };

    SDL_Renderer* renderer_;
    std::map<std::pair<std::string, int>, Entry> cache_;
    uint64_t frame_ = 0;
};

} // namespace pf
