#pragma once
// A sliding platform of episode 2 ("TileH") that the player drags with a finger while no throw is
// under way. It follows the finger by velocity, (finger - platform) x 15 per second, so walls and
// other bodies stop it; the axes it may move along are its body's constraints. It is static at
// rest, dynamic only while held, and frozen while a throw is armed or in flight.
#include "platform/core/GameObject.h"
#include "platform/core/ProcessFlags.h"

namespace mz {

class Ball;
class Rigidbody2D;

class EP2DragHorizontal : public Component {
public:
    Ref<Ball> ball;
    bool isBeingHeldH = false;
    // Every sliding platform is frozen (static body) and ignores drags while this is true.
    MZ_LEVEL_FLAG(EP2DragHorizontal, EP2disableHTiles, true);
    Ref<Rigidbody2D> r;
    // Gain of the follow: the gap to the finger is closed in 1/followRate s (per second).
    float followRate = 15.0f;

    EP2DragHorizontal() : EP2DragHorizontal(EP2disableHTiles) {}

    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

protected:
    // A platform frozen by its own switch (true: static, ignoring drags) instead of EP2disableHTiles.
    explicit EP2DragHorizontal(bool& freezeSwitch) : frozen(freezeSwitch) {}
    // Runs in every frame the platform follows the finger: a platform of the levels calls the
    // throw off (Ball::BallDragDisable).
    virtual void WhileFollowing();

private:
    void Hold();

    bool& frozen;
};

} // namespace mz
