/*
 * Ages and moves the living particles each tick, drops those that have reached their lifetime,
 * then emits new ones while playing. play(), the looping restart and the steady rate all go
 * through emit(), which holds the cap. elapsed_ is the clock of the current cycle, and emitDebt_
 * carries the fraction of a particle still owed from tick to tick.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Game.h"
#include "engine/physics/Physics2D.h"

namespace pf {

// Living particles are kept and count toward maxParticles, so a replay may burst fewer than
// burstCount.
void ParticleSystem::play() {
    playing_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
    emit(burstCount);
}

void ParticleSystem::stop() {
    playing_ = false;
}

void ParticleSystem::onActiveChanged(bool active) {
    if (active) {
        if (playOnAwake) play();
    } else {
        playing_ = false;
        particles_.clear();
    }
}

// Particles beyond maxParticles are dropped, not owed: frameTick() has already taken n off the
// debt.
void ParticleSystem::emit(int n) {
    if (n <= 0) return;
    GameObject& o = gameObject();
    Vec2 origin = o.position().xy();
    float up = (o.eulerAngles().z + 90.0f) * kDeg2Rad;
    Random& rnd = game().random();
    for (int i = 0; i < n && particleCount() < maxParticles; ++i) {
        Particle p;
        float spread = std::clamp(shapeAngle, 0.0f, 360.0f) * kDeg2Rad;
        float dir = up + (rnd.value() - 0.5f) * spread;
        Vec2 d{std::cos(dir), std::sin(dir)};
        // sqrt keeps the birth points evenly spread over the disc.
        float r = shapeRadius > 0 ? shapeRadius * std::sqrt(rnd.value()) : 0.0f;
        float ra = rnd.value() * 2 * kPi;
        p.position = origin + Vec2{std::cos(ra), std::sin(ra)} * r;
        p.velocity = d * startSpeed;
        // The floor keeps the age / lifetime divisions in colorOf() and sizeOf() defined.
        p.lifetime = std::max(1e-3f, startLifetime);
        p.size = startSize;
        p.rotation = rnd.value() * 360.0f;
        particles_.push_back(p);
    }
}

void ParticleSystem::frameTick(float dt) {
    Vec2 g = game().physics().gravity() * gravityModifier;
    for (auto& p : particles_) {
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    float before = elapsed_;
    elapsed_ += dt;
    // A one-shot emits nothing past its duration.
    float emitting = loop ? dt : std::max(0.0f, std::min(elapsed_, duration) - before);
    // At 10 a second and dt 0.04 the debt goes 0.4, 0.8, 1.2: the third tick emits one and carries
    // 0.2.
    emitDebt_ += rateOverTime * emitting;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    emit(n);
    if (elapsed_ >= duration) {
        if (loop) {
            // The overshoot is carried on: with duration 1, 1.05 leaves 0.05. A tick that spans
            // several cycles still gives one burst.
            elapsed_ = std::fmod(elapsed_, std::max(duration, 1e-3f));
            emit(burstCount);
        } else {
            playing_ = false;
        }
    }
}

Color ParticleSystem::colorOf(const Particle& p) const {
    Color c = startColor;
    if (fadeOut) c.a *= 1.0f - clamp01(p.age / p.lifetime);
    return c;
}

// Shrinks toward half the birth size, not to nothing: 0.1 ends near 0.05.
float ParticleSystem::sizeOf(const Particle& p) const {
    return fadeOut ? p.size * (1.0f - 0.5f * clamp01(p.age / p.lifetime)) : p.size;
}

std::string ParticleSystem::validate() const {
    // Written as a negation so that NaN is refused too.
    if (!(duration > 0)) return fmt::format("duration must be positive, got {}", duration);
    if (!(startLifetime > 0)) return fmt::format("startLifetime must be positive, got {}", startLifetime);
    if (startSize < 0) return fmt::format("startSize must not be negative, got {}", startSize);
    if (rateOverTime < 0) return fmt::format("rateOverTime must not be negative, got {}", rateOverTime);
    if (burstCount < 0) return fmt::format("burstCount must not be negative, got {}", burstCount);
    if (shapeRadius < 0) return fmt::format("shapeRadius must not be negative, got {}", shapeRadius);
    if (maxParticles < 0 || maxParticles > 100000)
        return fmt::format("maxParticles must be between 0 and 100000, got {}", maxParticles);
    return {};
}

} // namespace pf
