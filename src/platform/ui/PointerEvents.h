#pragma once
// What the user-interface layer tells the controls about the pointer, and the two interfaces a
// component implements to hear it: presses and clicks (buttons, switches) and drags (the swipe
// menu). Positions are screen pixels, origin top-left, y down.
#include "platform/core/Math.h"

namespace mz {

struct PointerEventData {
    Vec2 position{};
    // Where the press began.
    Vec2 pressPosition{};
    // Movement since the previous event of this press.
    Vec2 delta{};
};

// A component that reacts to presses on its object's rectangle (or on a child without a handler
// of its own). A click is a press and a release over the same element.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};

// A component that follows the pointer dragging its object's rectangle (or a child's). A drag
// begins once the pointer has moved a few pixels from the press; it then takes over from a
// button under the finger, which is not clicked.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    // Once for every movement of the pointer during the drag.
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

} // namespace mz
