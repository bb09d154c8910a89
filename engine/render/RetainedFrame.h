#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/render/SoftwareRaster.h"

namespace pf {

class RunSprite;

/// The off-screen frame drawn from a list: a frame's drawing is taken down as it is asked for and done
/// at `finish`, where it is compared with the last frame's list. The frame keeps its pixels from one
/// frame to the next, so only the rectangles that the two lists draw differently are drawn again (all
/// of the list, cut to them); every pixel comes out as drawing the whole list would make it. Pictures
/// and texts are told apart by address, so their owners keep what a frame draws until it is finished
/// and say what they have let go (`letGo`).
class RetainedFrame {
  public:
    explicit RetainedFrame(SDL_Surface* target);
    ~RetainedFrame();
    RetainedFrame(const RetainedFrame&) = delete;
    RetainedFrame& operator=(const RetainedFrame&) = delete;

    void setClip(const SDL_Rect* clip);
    void clear(SDL_Color c);
    void fillRect(const SDL_FRect& r, SDL_Color c);
    void triangles(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    void sprite(const RunSprite& s, int x, int y, uint32_t tint = 0xffffffffu);
    /// A sprite made for this frame alone (kept until the frame is finished; never the same as before).
    void ownSprite(std::unique_ptr<RunSprite> s, int x, int y);
    void stretched(const SDL_Surface* src, int x, int y, int w, int h, uint32_t tint = 0xffffffffu,
                   const std::vector<int>* rowClasses = nullptr);
    /// Where the pictures' and texts' owners put the addresses of what they let go since the last
    /// finish: an op drawing one of them, then or now, is taken as changed (the address may now stand
    /// for something else).
    std::vector<const void*>& letGo() { return letGo_; }
    /// Draws the frame.
    void finish();

    /// Pixels drawn again by the last finish (for tests and benchmarks).
    [[nodiscard]] long lastRedrawn() const { return lastRedrawn_; }
    /// For tests: every finish also draws its list whole into a frame of its own and counts the
    /// pixels that come out otherwise than in the kept frame.
    void setChecked(bool on);
    [[nodiscard]] long mismatchedPixels() const { return mismatched_; }

  private:
    enum class Kind : uint8_t { Clear, Fill, Triangles, Sprite, Stretched };
    struct Op {
        Kind kind;
        bool fresh = false; // never equal to another
        bool clipped = false;
        SDL_Rect clip{};
        int box[4]{}; // pixels it may touch: x0, y0, x1, y1 (ends exclusive)
        SDL_FRect rect{};
        SDL_Color colour{};
        const void* source = nullptr; // sprite or surface
        const std::vector<int>* rows = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
        uint32_t tint = 0;
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    struct List {
        std::vector<Op> ops;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::vector<std::unique_ptr<RunSprite>> owned;
        void reset() {
            ops.clear();
            vertices.clear();
            indices.clear();
            owned.clear();
        }
    };
    struct Box {
        int x0, y0, x1, y1;
        [[nodiscard]] long area() const { return static_cast<long>(x1 - x0) * (y1 - y0); }
    };
    static Box unite(const Box& a, const Box& b) {
        return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    }

    Op& add(Kind kind);
    void cut(Op& op, int x0, int y0, int x1, int y1) const;
    void dropIfEmpty();
    [[nodiscard]] bool same(const Op& a, const List& la, const Op& b, const List& lb) const;
    static void play(SoftwareRaster& raster, const Op& op, const List& list);
    static constexpr size_t kNoVeil = ~size_t{0};
    /// Ops [from, to) of this frame's list, inside `bounds` (null: everywhere).
    void drawRange(SoftwareRaster& raster, size_t from, size_t to, const Box* bounds);
    /// Marks what ops [i, n) of this frame's list and [j, m) of the last frame's draw differently.
    void compare(size_t i, size_t n, size_t j, size_t m);
    [[nodiscard]] bool mostlyDirty() const;
    [[nodiscard]] size_t veil() const;
    static void copy(SDL_Surface* from, SDL_Surface* to, const Box& b);
    void dirty(const Op& op);
    void addDirty(Box b);

    void check();

    SoftwareRaster raster_;
    SDL_Surface* target_;
    SDL_Surface* checkFrame_ = nullptr;
    SDL_Surface* layer_ = nullptr; // what the last frame drew under its veil
    std::optional<SoftwareRaster> layerRaster_;
    size_t lastVeil_ = kNoVeil;
    long mismatched_ = 0;
    int width_, height_;
    bool clipped_ = false;
    SDL_Rect clip_{};
    List now_, last_;
    bool haveLast_ = false;
    std::vector<const void*> letGo_;
    std::vector<Box> dirty_;
    long lastRedrawn_ = 0;
};

} // namespace pf
