#pragma once
// The finger of a hint (`FingerDrag`, the finger picture): it rests where the move begins for
// `delay` seconds, then glides to where the move ends, `passes` times with a short rest between,
// and goes, taking with it the objects shown with it (an outline, aiming dots) and hiding the
// hint's words. A hint whose move has a moment of its own waits with the finger down until that
// moment, so the first pass starts exactly when the player should start.
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"

namespace mz {

class HintGlide : public Component {
public:
    static constexpr float passSeconds = 0.9f; // one glide from start to end
    static constexpr float restSeconds = 0.3f; // at the end, before the next pass
    static constexpr int sortingOrder = 40;     // above every piece of the levels

    Vec2 from{}; // world units
    Vec2 to{};
    int passes = 2;
    float delay = 0.0f;         // seconds of scaled time at `from` before the first pass
    float seconds = passSeconds; // of one pass
    float rest = restSeconds;    // after each pass
    // Removed with the finger.
    std::vector<Ref<GameObject>> companions;
    // Hidden with the finger (the hint's words on the HUD).
    Ref<GameObject> label;
    // The finger shows only from the first pass on.
    bool hiddenUntilMoment = false;
    // Runs once, as the first pass begins.
    std::function<void()> atMoment;

    // The finger object, at `from`, gliding to `to`.
    static HintGlide* Create(Vec2 from, Vec2 to);

    void Update() override;
    // Takes the finger and its companions away at once.
    void Finish();

private:
    float elapsed = 0.0f; // seconds of scaled time
    bool begun = false;
};

} // namespace mz
