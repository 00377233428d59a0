#pragma once
// The ball of the episode-2 tutorial: thrown as in the levels, but only a hit on the switch ("Red
// Tile") frees the face-mask box, and a throw that ends on the floor (or comes to rest anywhere
// else, or leaves the room) brings the ball back to the launcher with the throw button, until the
// box has reached the sneezing colleague.
#include "levels/episode2/Ball.h"

namespace mz {

class TutorialBall : public Ball {
public:
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D&) override {}

private:
    void BackToLauncher();
    Sequence camShakeExit();

    float stillFor = 0.0f; // seconds of game time the thrown ball has been almost still
};

} // namespace mz
