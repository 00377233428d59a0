/*
 * Multiplies the rate by frame time, so the turning speed does not depend on the frame rate.
 */
#include "levels/looks/SpinLook.h"

#include "platform/core/Time.h"

namespace mz {

void SpinLook::LateUpdate() { transform().Rotate(degreesPerSecond * Time::deltaTime); }

} // namespace mz
