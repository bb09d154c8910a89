#pragma once
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Behaviour.h"

namespace pf {

class Rigidbody2D;
class UIText;

/// The flip ball: rests on its hands until tapped, then falls; turns its gravity over in gravity zones,
/// is sent on by hats, and passes the level when it strikes the goal. It also runs the end of the level
/// (effects, darker background, the pass, the ad rhythm, the next scene) and keeps the power-up button
/// and its count up to date.
class PlayerScript : public Behaviour {
  public:
    std::vector<Ref<GameObject>> hand;
    TemplateRef Effects;
    Ref<GameObject> EffectPos;
    float alpha = 1;
    bool balltapped = false;
    bool comp = false;
    Ref<Rigidbody2D> myRig;
    std::vector<Color> myCol;
    Ref<GameObject> RedHat;
    std::string red;
    float BGcolor = 1;
    /// Template of the object that carries the offer pop-up; cloned when the scene has none.
    TemplateRef GameManager;
    bool PowerComp = false;
    bool ObsTouched = false;
    Ref<UIText> PowerUpText;
    Ref<GameObject> PowerUpButton;
    TemplateRef hitImpact;
    bool lastLevel = false;
    bool completed = false;

    void start() override;
    void update() override;
    void onPointerDown() override;
    void onTriggerEnter(Collider2D& other) override;
    void onCollisionEnter(const Collision2D& c) override;

    void PowerUp();
    void Levelpaar();
    void ObsTrue();
    void GenerateParticles();
    Routine LoadNextScene();

  private:
    const Color& anyColour();
};

} // namespace pf
