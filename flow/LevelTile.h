#pragma once
#include <optional>
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class AudioSource;
class LevelProgress;
class LevelUnlock;
class RectTransform;
class UIImage;
class UIText;

/// Beside a level button's lock: the best stars on the tile, the next level to play marked, the
/// number shown (small) on a locked tile too, three-digit numbers sized to their label, a level
/// passed out of order shown open, and a shake with a short sound when a locked tile is tapped.
class LevelTile : public Behaviour {
  public:
    std::vector<Ref<UIImage>> stars;
    PictureRef starLit;
    PictureRef starDark;
    Ref<GameObject> nextMarker;
    /// The number on a locked tile.
    Ref<UIText> lockedNumber;
    Ref<AudioSource> lockedSound;

    void start() override;
    void update() override;
    void lateUpdate() override;

    /// Shakes the tile and plays the locked sound.
    void Refuse();

  private:
    Routine shake();

    struct Shown {
        bool passed, open;
        int best;
        bool stars, next;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown_;
    Ref<LevelUnlock> unlock_;
    Ref<LevelProgress> progress_;
    Ref<RectTransform> rect_;
    int level_ = 0;
    bool pressedHere_ = false;
    Vec2 pressAt_{};
    float baseX_ = 0;
    bool shaking_ = false;
};

} // namespace pf
