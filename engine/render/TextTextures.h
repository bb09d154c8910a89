#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/Math.h"
#include "engine/render/RunSprite.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace pf {

/// Lines of text rendered for one SDL_Renderer in DejaVu Sans at whole pixel sizes (without one: as run
/// sprites for the off-screen frame, keeping the raster for the rare turned line). Fonts and lines are
/// kept while in use; a line not drawn for a while is let go.
class TextTextures {
  public:
    struct Line {
        SDL_Texture* texture = nullptr;
        const RunSprite* sprite = nullptr;
        const SDL_Surface* surface = nullptr; ///< with a sprite: its raster
        int w = 0, h = 0;
        /// A stand-in while the text's size is passing (an animated scale): the line at another size,
        /// to be stretched to w × h.
        bool stretched = false;
        [[nodiscard]] bool usable() const { return texture || sprite; }
    };
    /// Cap height over the em of DejaVu Sans.
    static constexpr float kCapHeight = 0.729f;

    explicit TextTextures(SDL_Renderer* renderer);
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    /// The line in `color` (baked in: tinting while drawing is slow in software). Empty when the font
    /// is missing or the line is empty.
    /// With `mayStretch`, a size asked for only in passing (not yet for a tenth of a second in a row)
    /// gets the line at another size it has, stretched, instead of a new rendering.
    Line line(const std::string& text, int pixelSize, bool bold, Color color, bool mayStretch = false);
    /// Counts the line as drawn if it is made (a line of text that falls outside the clip).
    void touch(const std::string& text, int pixelSize, bool bold, Color color);
    /// Renders the line ahead of drawing it and keeps it until `releasePrepared`.
    void prepare(const std::string& text, int pixelSize, bool bold, Color color);
    void releasePrepared();
    /// Distance between baselines; 0 when the font is missing.
    int lineSkip(int pixelSize, bool bold);
    /// Top of a rendered line to its baseline.
    int ascent(int pixelSize, bool bold);
    void endFrame(int frames = 60);
    /// Moves into `out` the addresses of the sprites and rasters of lines let go since the last call.
    void takeLetGo(std::vector<const void*>& out);
    [[nodiscard]] size_t size() const { return lines_.size(); }

  private:
    TTF_Font* font(int pixelSize, bool bold);
    struct Entry {
        Line line;
        std::shared_ptr<RunSprite> sprite;
        std::shared_ptr<SDL_Surface> surface;
        uint64_t used = 0;
        bool prepared = false;
    };
    using Key = std::tuple<int, bool, uint32_t, std::string>;
    Entry* render(const Key& key, Color color);
    /// The same text at another size, the closest larger one first: that size and its line.
    std::pair<int, Entry*> otherSize(const Key& key);

    SDL_Renderer* renderer_;
    bool ttf_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<Key, Entry> lines_;
    std::map<Key, std::pair<uint64_t, uint64_t>> asked_; // sizes asked for in passing: first, last frame
    uint64_t frame_ = 0;
    std::vector<const void*> letGo_;
};

} // namespace pf
