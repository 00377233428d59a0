#pragma once
// The visible and audible answers to contacts in an episode-1 level: a burst where tiles bump
// (CollisionEffect), sparks where a body is hit (SparkEffect), effects that clear themselves after
// a second (DestroyEffect), and the liquid that kills the virus and calms the worker (DestroyLiquid).
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace mz {

class CollisionEffect : public Component {
public:
    Prefab cEffect;

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    bool Collided() const { return collided; }

private:
    Sequence Wait1Sec();
    bool collided = false;
};

class SparkEffect : public Component {
public:
    Prefab sparkEffect;
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

class DestroyEffect : public Component {
public:
    void Start() override;
};

class DestroyLiquid : public Component {
public:
    void Start() override;
    void OnCollisionStay2D(const Collision2D& collision) override;

private:
    Ref<Animator> playerAnimator;
};

} // namespace mz
