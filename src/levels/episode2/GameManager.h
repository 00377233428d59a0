#pragma once
// The episode-2 launcher: while switched on it reads one press, drag and release of the pointer
// anywhere on the screen, shows the predicted flight as dots while the finger is held, and throws
// the ball on release with the impulse (start - end) x pushForce, away from the drag. Each throw
// switches it off again; the throw button (Ball::BallDragEnable) switches it on.
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace mz {

class Ball;
class Camera;
class Trajectory;

class GameManager : public Component {
public:
    Ref<Camera> cam;
    Ref<Ball> ball;
    Ref<Trajectory> trajectory;
    float pushForce = 4.0f; // impulse per world unit of drag
    bool isDragging = false;
    Vec2 startPoint{}; // world units
    Vec2 endPoint{};
    Vec2 direction{};
    Vec2 force{};
    float distance = 0.0f; // world units
    Ref<Animator> playerAnimator;

    void Start() override;
    void OnEnable() override;
    void Update() override;

    void OnDragStart();
    void OnDrag();
    void OnDragEnd();
    void GameIsOver();

protected:
    // Whether the thrower takes aim as soon as the scene starts; else something later sets it.
    virtual bool AimsAtStart() const { return true; }
    // Runs at each press, before the aim begins.
    virtual void OnPress() {}
    // Whether a throw switches the drag stops off.
    virtual bool StopsDragColliders() const { return true; }

private:
    Vec2 PointerWorld() const;

    // The frame in which the launcher was switched on: the tap on the throw button that armed it
    // ends in that frame and is not a throw.
    long armedFrame = -1;
};

} // namespace mz
