#pragma once
// The sneezing character of episode 3. Once the level is lost it plays the game-over walk: it
// walks up to the player character, sneezes on him, and both go off, he in a panic.
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace mz {

class SneezeMoveEP3 : public Component {
public:
    Ref<GameObject> player1;
    // The player character's normal head picture and his shocked one (hidden at first).
    Ref<GameObject> p1Head;
    Ref<GameObject> p1HeadShock;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    float Timer() const { return timer; }

private:
    void ShowHead(bool normal);

    float timer = 0.0f; // seconds since the level was lost
    Ref<Animator> sneezeAnimator;
    Ref<Animator> playerAnimator;
};

} // namespace mz
