#pragma once
// A tile the player slides with a finger: pressed or dragged it becomes a dynamic body that the
// physics pushes towards the finger (gain 15 per second) while its kind's switch lets it; released
// it becomes static where it stands. Drag and DragVertical share this, each with its own switch;
// the level scene holds each tile to its axis.
#include "platform/core/Component.h"

namespace mz {

class Rigidbody2D;

class SlidingTile : public Component {
public:
    static constexpr float followGain = 15.0f; // per second

    void Start() override;
    void FixedUpdate() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    bool IsBeingHeld() const { return isBeingHeld; }

protected:
    explicit SlidingTile(bool& kindSwitch) : followSwitch(kindSwitch) {}

private:
    void Hold();

    bool& followSwitch;
    bool isBeingHeld = false;
    Rigidbody2D* r = nullptr;
};

} // namespace mz
