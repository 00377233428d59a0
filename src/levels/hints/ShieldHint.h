#pragma once
// The hint of an episode-3 level: the next swipe of the level's solution that the player has not
// made yet, drawn as the finger swiping across the rope where and when the solution does. A swipe
// counts as made when a press of the player's cuts a rope. The first swipe keeps its moment on
// the scene's clock (a saw's round); each later one follows the swipe before it by the solution's
// gap, as the shield's swing began with that cut, and its words say which way the shield swings
// at that moment.
#include "levels/hints/SolutionHint.h"

namespace mz {

class FaceShield;
class RopeCutter;

class ShieldHint : public SolutionHint {
public:
    static constexpr float swipeSeconds = 0.5f; // one pass of the finger across the rope, at most
    // Slower than this (world units per second across), the shield does not swing.
    static constexpr float swingSpeed = 0.3f;

    Ref<FaceShield> controller;
    Ref<RopeCutter> cutter;

    // The words of a swipe, with the shield moving at `shieldVelocityX` (world units per second).
    static std::string WordsFor(int index, bool waiting, float shieldVelocityX);

protected:
    bool Available() const override;
    float* Countdown() override;
    void Track() override;
    HintGlide* Draw(const DrawOrder& order) override;

private:
    float ShieldVelocityX() const;

    int cutsSeen = 0;
    float pressedAt = 0.0f; // scene clock of the latest press
    bool pressCounted = false;
};

} // namespace mz
