/*
 * Shrinks the object from its scale at Start and back along a cosine wave, on unscaled time so
 * pausing does not stop it.
 */
#include "ui/frontend/PulseLook.h"

#include <cmath>

#include "platform/core/Time.h"

namespace mz {

void PulseLook::Start() { baseScale = transform().LocalScale(); }

void PulseLook::LateUpdate() {
    clock += Time::unscaledDeltaTime;
    float wave = 0.5f - 0.5f * std::cos(clock * frequency * 6.2831853f);
    transform().SetLocalScale(baseScale * (1.0f - amount * wave));
}

} // namespace mz
