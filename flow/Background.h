#pragma once
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class SpriteRenderer;

/// Gives the sprite on its object one of five pictures, by the scene's build position in steps of 30
/// levels (2-31, 32-61, 62-91, 92-121, 122-151); elsewhere, or when the scene names its world's picture
/// itself (byPosition off), the authored picture stays.
class Background : public Behaviour {
public:
    std::vector<PictureRef> bgs;
    bool byPosition = true;
    Ref<SpriteRenderer> sr;

    void start() override;
    [[nodiscard]] std::string validate() const override;

    /// Index into bgs for a build position, or -1 to keep the authored picture.
    [[nodiscard]] static int pictureFor(int buildPosition);
};

} // namespace pf
