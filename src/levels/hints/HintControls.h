#pragma once
// The hint control of a level's HUD, the same in every episode: the light-bulb button
// (`HintButton`, handler "ShowHint") under the pause button at the HUD's right edge, the "−5"
// (`hintPenalty`) shown under the timer when a hint is paid for, and a card for the hint's words
// (`hintText`) across the top of the play area, hidden until a hint speaks.
#include <functional>

#include "platform/core/GameObject.h"

namespace mz {

class Button;
class HintPrice;
class Text;

struct HintControlParts {
    Button* button = nullptr;
    HintPrice* price = nullptr;
    // The card and the words on it.
    GameObject* card = nullptr;
    Text* words = nullptr;
};

class HintControls {
public:
    // Builds the controls in the HUD's play area; `onClick` runs on a press of the button.
    static HintControlParts Build(GameObject* playArea, std::function<void()> onClick);
};

} // namespace mz
