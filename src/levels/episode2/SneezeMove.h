#pragma once
// The sneeze intro of an episode-2 level: a sneezing character walks a little way left, sneezes,
// leaves a virus behind and runs off to the left, while the player character turns angry and then
// panics. A fixed timeline in scaled seconds since the component started; the character is gone
// when its run reaches a "Liquid Destroyer" area.
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace mz {

class SneezeMove : public Component {
public:
    float timer = 0.0f; // seconds since the intro began
    Ref<GameObject> addVirusEffect;
    Ref<Animator> sneezeAnimator;
    Ref<Animator> playerAnimator;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
};

} // namespace mz
