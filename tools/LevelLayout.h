#pragma once
#include <string>
#include <vector>

namespace pf {

/// A generated slingshot level: standing pins on floating shelves, sometimes pins hanging from holders,
/// in the right part of the screen; the slingshot stays where every level has it.
struct LevelLayout {
    struct Shelf {
        double x, y, width;
    };
    struct Pin {
        double x, y;
    };
    std::string level;
    int balls = 3;
    std::vector<Shelf> shelves;
    std::vector<Pin> pins;         ///< standing on the shelves (or on each other)
    std::vector<Pin> hangingPins;  ///< the holder's place; the pin hangs below it
    std::string kind;              ///< what shape was chosen, for the progress report
};

/// The layout of a level for one attempt: the same level and attempt always give the same layout.
/// Later attempts lean towards simpler shapes, so that a level that turned out unwinnable gets an
/// easier try.
LevelLayout makeLayout(int level, int attempt);

/// The scene file of a layout. Its first object is the "Generated Level" marker, so the generator
/// knows it may overwrite it.
std::string sceneJson(const LevelLayout& layout);

/// Name of the marker object that opens every generated scene.
inline constexpr const char* kGeneratedMarker = "Generated Level";

} // namespace pf
