#pragma once
#include <vector>

#include "engine/Behaviour.h"

namespace pf {

class UIImage;
class UIText;

/// The settings panel: music and sound each with an on/off switch and a volume in ten steps, kept in
/// the saved settings, and a way to erase the progress that asks first. Lives on an object that stays
/// active; `panel` is shown while it is open. The back key closes it.
class SettingsPanel : public Behaviour {
  public:
    Ref<GameObject> panel;
    Ref<UIText> musicSwitch;
    Ref<UIText> soundSwitch;
    Ref<UIImage> musicSwitchImage;
    Ref<UIImage> soundSwitchImage;
    /// Ten steps each, lit up to the volume.
    std::vector<Ref<UIImage>> musicSteps;
    std::vector<Ref<UIImage>> soundSteps;

    void Open();
    void Close();
    void ToggleMusic();
    void ToggleSound();
    void MusicUp();
    void MusicDown();
    void SoundUp();
    void SoundDown();
    void ResetProgress();

    [[nodiscard]] bool isOpen() const;

    void start() override;
    void update() override;
    void lateUpdate() override;

  private:
    void toggle(const std::string& key);
    void step(const std::string& key, int by);
    void show(bool music);

    uint64_t openedFrame_ = 0;
};

} // namespace pf
