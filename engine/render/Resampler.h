#pragma once
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace pf {

/// Bilinear resampling of an ARGB8888 picture (straight alpha, premultiplied while mixing) to another
/// size, a row at a time, so a picture can be drawn at a passing size without a copy of it at that size.
/// Keeps its tables from one use to the next.
class Resampler {
  public:
    /// Gets ready to take `src` to w × h pixels.
    void setup(const SDL_Surface* src, int w, int h);
    /// Pixels x0 ≤ x < x1 of the resampled row y into out[0 .. x1 - x0).
    void row(int y, int x0, int x1, uint32_t* out) const;
    /// Given the picture's row classes (see rowClasses): the class of the source row that resampled
    /// row y is made of alone, or -1 when it mixes two unequal rows. Two rows of one class come out
    /// the same.
    [[nodiscard]] int classOf(int y, const std::vector<int>& classes) const;
    /// For each row of `src`, the first row of the stretch of equal rows it belongs to.
    static std::vector<int> rowClasses(const SDL_Surface* src);

  private:
    const SDL_Surface* src_ = nullptr;
    int w_ = 0, h_ = 0;
    int64_t stepY_ = 0;
    std::vector<int> x0_, fx_; // per target column: left source column, weight of the right one (of 256)
};

} // namespace pf
