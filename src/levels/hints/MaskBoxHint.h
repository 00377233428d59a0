#pragma once
// The hint of an episode-2 level: the next throw or platform slide of the level's solution that
// the player has not made yet. A throw is drawn as the finger's drag, from where it presses to
// where it lets go, with the aiming dots of that throw; a slide as the finger gliding along the
// platform's move, the platform outlined. A throw counts as made when the ball flies; a slide when
// the platform rests near where the solution leaves it (a platform elsewhere is shown taken
// there from where it stands). When every throw is made, the ball has been down a while and the
// box still hangs, the last throw is shown again (and what comes after it). In a level with a moving anchor, the throws keep the
// solution's moments on the scene's clock, so the anchor is where the solution found it. While
// the launcher is armed every press aims, so the hint control hides until the throw is made.
#include <vector>

#include "levels/hints/SolutionHint.h"

namespace mz {

class Ball;
class EP2DragHorizontal;
class FaceMaskBox;
class GameManager;

class MaskBoxHint : public SolutionHint {
public:
    static constexpr int dots = 20;
    static constexpr float dotSpacing = 0.04f; // seconds of flight between dots, as the launcher's
    // A throw has missed when the box still hangs this long after the ball came down (seconds):
    // a ball that rolls on may still knock it loose.
    static constexpr float missedAfter = 2.0f;
    // A platform at rest this close to where the solution leaves it has been slid (world units).
    static constexpr float slideTolerance = 0.35f;

    Ref<FaceMaskBox> controller;
    Ref<Ball> ball;
    Ref<GameManager> launcher;
    // The level has a moving anchor (found when the scene starts).
    bool clockedThrows = false;

    void Start() override;
    void LateUpdate() override;

    // The platform a slide presses, or null.
    EP2DragHorizontal* PlatformOf(int index) const;
    // Where the solution leaves that platform: where it stood at the start, moved as the finger
    // moves (world units).
    Vec2 SlideTarget(int index) const;

protected:
    bool Available() const override;
    float* Countdown() override;
    void Track() override;
    bool OnSceneClock(int index) const override;
    HintGlide* Draw(const DrawOrder& order) override;

private:
    struct Watched {
        Ref<EP2DragHorizontal> platform;
        Vec2 start{};       // where it stood when the scene began
        bool held = false;
        float pressedAt = 0.0f; // scene clock of the latest press on it
    };
    std::vector<Watched> platforms;
    std::vector<int> slidePlatform; // per action: index into platforms, or -1
    bool flying = false;
    float downSince = 0.0f; // scene clock when the last throw ended
    // A throw comes after action `index` in the solution.
    bool ThrowFollows(int index) const;
};

} // namespace mz
