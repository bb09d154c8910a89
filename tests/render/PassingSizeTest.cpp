#include <gtest/gtest.h>

#include "engine/render/PictureTextures.h"
#include "tests/TestGame.h"

namespace pf::test {
namespace {

// A picture whose drawn size is animated (a panel popping in) is rasterised once, not at every size
// on the way: the sizes passing through are stretched from the raster it has, and a size that holds
// for a tenth of a second gets a raster of its own.
TEST(PassingSize, AGrowingPictureIsStretchedUntilItsSizeHolds) {
    PictureTextures pictures(nullptr);
    const std::string square = fixture("pictures/square.svg");
    auto first = pictures.picture(square, 100, 100, false, false, 0, Color::white());
    ASSERT_TRUE(first.sprite) << "the first size is rasterised";
    pictures.endFrame();
    for (int size = 110; size <= 160; size += 10) {
        auto passing = pictures.picture(square, size, size, false, false, 0, Color::white());
        EXPECT_TRUE(passing.stretch) << size;
        EXPECT_EQ(passing.w, size);
        pictures.endFrame();
    }
    EXPECT_EQ(pictures.size(), 1u) << "no raster per passing size";

    PictureTextures::Image held;
    for (int frame = 0; frame < 7; ++frame) {
        held = pictures.picture(square, 160, 160, false, false, 0, Color::white());
        pictures.endFrame();
    }
    EXPECT_TRUE(held.sprite && !held.stretch) << "a size that holds gets its own raster";
    EXPECT_EQ(pictures.size(), 2u);
}

TEST(PassingSize, APreparedPictureIsKeptWhileUndrawn) {
    PictureTextures pictures(nullptr);
    const std::string square = fixture("pictures/square.svg");
    pictures.prepare(square, 80, 80, false, false, 0, Color::white());
    for (int frame = 0; frame < 400; ++frame)
        pictures.endFrame();
    EXPECT_EQ(pictures.size(), 1u) << "a panel that comes up late finds its picture made";
    pictures.releasePrepared();
    pictures.endFrame();
    EXPECT_EQ(pictures.size(), 0u);
}

} // namespace
} // namespace pf::test
