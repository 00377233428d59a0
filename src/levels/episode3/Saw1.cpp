/*
 * Spins the saw and moves it one step per frame, then probes downwards on the side it heads to.
 */
#include "levels/episode3/Saw1.h"

#include "levels/episode3/SawProbe.h"
#include "platform/core/Time.h"

namespace mz {

void Saw1::Update() {
    if (startRotation && sawRotate) sawRotate->transform.Rotate(-rotationSpeed * Time::deltaTime);
    if (movingRight) {
        transform().Translate(Vec2{speed * Time::deltaTime, 0.0f});
        if (SawProbe::Finds(beamDetectionR.Get(), {0.0f, -1.0f}, distance)) return;
        movingRight = false;
    }
    // Also reached in the frame the right probe fails, where this step cancels the one just made.
    transform().Translate(Vec2{-speed * Time::deltaTime, 0.0f});
    if (!SawProbe::Finds(beamDetectionL.Get(), {0.0f, -1.0f}, distance)) movingRight = true;
}

} // namespace mz
