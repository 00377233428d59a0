#pragma once
// A button pushed in: when an object with the given tag begins to touch this object's collider,
// the picture swaps to its pressed version (the red button under the red tile).
#include <string>

#include "platform/core/GameObject.h"

namespace mz {

class PressedLook : public Component {
public:
    std::string pressedSprite = "red_button_pressed";
    std::string pressTag = "Red Tile";

    void OnCollisionEnter2D(const Collision2D& collision) override;
    bool Pressed() const { return pressed; }

private:
    bool pressed = false;
};

} // namespace mz
