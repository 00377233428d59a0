#pragma once
// The elevator doors' look: each time the closed doors are shown they slide shut from the sides.
// The doors are the children "DoorLeft" and "DoorRight".
#include "platform/core/GameObject.h"

namespace mz {

class ElevatorDoorLook : public Component {
public:
    // Seconds of scaled time the doors take to shut.
    float seconds = 0.3f;
    // How far each door stands open when the slide begins, reference pixels.
    float openOffset = 300.0f;

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply();

    float elapsed = 0.0f;
};

} // namespace mz
