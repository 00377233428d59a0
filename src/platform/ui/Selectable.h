#pragma once
// The base of the controls the player presses (buttons and switches): whether it reacts
// (interactable), the name of the game handler it is bound to, and its pressed and dimmed looks.
// A non-interactable control still catches presses, so nothing under it reacts, but does nothing.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/PointerEvents.h"

namespace mz {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    // The game operation the control is bound to, written as a call when it takes an argument:
    // "StartGame", "Toggle_Music", "LoadLevel(3)".
    std::string handler;

    // Held down by the pointer, with the pointer still over it.
    bool IsPressed() const { return pressed && over && interactable; }
    // The look: darker and a little smaller while pressed, greyed while not interactable.
    Color StateTint() const;
    float StateScale() const;

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    // The layer reports whether the held pointer is still over the control.
    void SetPointerOver(bool isOver) { over = isOver; }
    void OnDisable() override;

    void AddToDump(nlohmann::json& out) const override;

private:
    bool pressed = false;
    bool over = false;
};

} // namespace mz
