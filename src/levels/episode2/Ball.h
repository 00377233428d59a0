#pragma once
// The ball of episode 2: held still at its start position while the player aims, free under the
// physics engine in flight, and the judge of when a throw is over. The throw button comes back when
// the ball rests on a platform ("TileH") or a breakable box ("Box"), falls on the floor ("Liquid
// Destroyer") or breaks on a saw, and also when it has stayed almost still for a second anywhere
// else or has left the level, so a ball caught on a beam or a wall never locks the player out.
// A hit on a switch ("Red Tile") frees the face-mask box as a direct hit does.
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace mz {

class CircleCollider2D;
class Rigidbody2D;

class Ball : public Component {
public:
    Ref<Rigidbody2D> rb;
    Ref<CircleCollider2D> col;
    Ref<GameObject> gameManager;
    Ref<GameObject> throwButton;
    Ref<GameObject> faceMaskBox;
    // Put where the ball breaks on a saw; may be empty.
    Prefab ballWreckEffect;
    Vec2 currentPosition{}; // the start position, world units
    Ref<Animator> playerAnimator;
    Ref<Animator> camAnim;

    // A ball in flight slower than this (world units per second) for restSeconds of game time has
    // come to rest: the throw is over.
    float restSpeed = 0.08f;
    float restSeconds = 1.0f;
    // The level's area (world units, bottom-left corner and size); a ball outside it has left the
    // level and its throw is over.
    Rect levelBounds{-100.0f, -100.0f, 200.0f, 200.0f};

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;

    Vec2 pos() const;
    void Push(Vec2 force);
    void ActivateRb();
    void DesactivateRb();
    void BallDragEnable();
    void BallDragDisable();

    // A thrown ball whose throw has not ended yet.
    bool ThrowUnderWay() const { return throwUnderWay; }

private:
    void CameraShake();
    // The throw is over for the player: the throw button is back and the platforms are free.
    void Landed();
    Sequence camShakeExit();

    bool throwUnderWay = false;
    float restTimer = 0.0f; // seconds of game time the flying ball has been almost still
};

} // namespace mz
