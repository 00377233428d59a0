#pragma once
// What a hint costs, the same in every episode: 5 seconds off the level countdown, never taking it
// below 1 s, and a brief "−5" beside the countdown so the player sees the price paid.
#include "platform/core/GameObject.h"

namespace mz {

class HintPrice : public Component {
public:
    static constexpr float price = 5.0f;       // seconds taken off the countdown
    static constexpr float floor = 1.0f;       // seconds: a hint never takes the countdown below this
    static constexpr float shownSeconds = 1.2f; // how long the "−5" stays

    // "−5", hidden until a hint is paid for.
    Ref<GameObject> hintPenalty;

    // The countdown after one hint.
    static float After(float countdown);
    // Takes the price off the countdown and shows the "−5".
    void Charge(float& countdown);

private:
    Sequence ShowPenalty();
};

} // namespace mz
