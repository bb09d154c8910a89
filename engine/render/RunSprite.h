#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace pf {

/// A picture made ready to blit in software: each row as runs of see-through pixels (skipped), opaque
/// pixels (copied, or filled where they are all one colour) and partly covered ones (blended), so a
/// sprite costs what it covers, not its box.
class RunSprite {
  public:
    /// From an ARGB8888 surface (straight alpha); null when the surface is not one.
    static std::unique_ptr<RunSprite> from(const SDL_Surface* s);

    [[nodiscard]] int width() const { return w_; }
    [[nodiscard]] int height() const { return h_; }
    /// Every pixel fully opaque.
    [[nodiscard]] bool opaque() const { return opaque_; }

    /// Draws the sprite with its top left at (x, y) onto an ARGB8888 surface, within `clip` (x0, y0,
    /// x1, y1, exclusive ends). `tint` (ARGB) multiplies every pixel first; 0xffffffff leaves them.
    void blit(SDL_Surface* target, int x, int y, const int clip[4], uint32_t tint) const;

  private:
    // A fill is a stretch of one opaque colour (a gradient's row, a flat shape), kept as one pixel: a
    // full-screen background costs writes only. A blend fill is the same for one see-through colour
    // (a tinted glass panel).
    enum : uint8_t { kSkip, kCopy, kBlend, kFill, kBlendFill };
    struct Run {
        uint8_t kind;
        uint16_t length;
        uint32_t first; ///< into pixels_ (copy and blend runs)
    };
    int w_ = 0, h_ = 0;
    bool opaque_ = false;
    std::vector<uint32_t> rowStart_; ///< first run of each row, plus one past the last row
    std::vector<Run> runs_;
    std::vector<uint32_t> pixels_;
};

} // namespace pf
