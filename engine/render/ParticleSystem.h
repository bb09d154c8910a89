#pragma once
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace pf {

/// Emits dots (or a picture) from its object: a burst at play, then `rateOverTime` per second for
/// `duration` seconds (again and again when looping). Particles live in world space, so they stay
/// where they were born when the object moves. Random choices come from the game's random source.
class ParticleSystem : public Component {
  public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
        float rotation = 0;
    };

    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    /// Diameter in world units.
    float startSize = 0.1f;
    Color startColor = Color::white();
    /// Multiplies the physics world's gravity.
    float gravityModifier = 0.0f;
    float rateOverTime = 10.0f;
    /// Emitted at once when played.
    int burstCount = 0;
    /// Particles are born this far at most from the object's centre.
    float shapeRadius = 0.0f;
    /// Spread of the directions in degrees, centred on the object's up direction; 360 is all around.
    float shapeAngle = 360.0f;
    int sortingOrder = 0;
    /// Empty: a round dot.
    PictureRef picture;
    int maxParticles = 200;
    /// Particles fade out and shrink over their life.
    bool fadeOut = true;

    void play();
    /// Stops emitting; living particles run out their lives.
    void stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    /// Removes every living particle.
    void clear() { particles_.clear(); }
    [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    /// Colour of a particle now (the start colour, faded by age).
    [[nodiscard]] Color colorOf(const Particle& p) const;
    [[nodiscard]] float sizeOf(const Particle& p) const;
    [[nodiscard]] std::string validate() const override;

  protected:
    void onActiveChanged(bool active) override;
    void frameTick(float dt) override;
    [[nodiscard]] bool ticks() const override { return true; }

  private:
    void emit(int n);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool awoken_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
};

} // namespace pf
