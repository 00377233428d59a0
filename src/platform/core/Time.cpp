/*
 * Changes the time scale, reporting real changes to the trace and then to the listener, and resets
 * the clock.
 */
#include "platform/core/Time.h"

#include "platform/core/Trace.h"

namespace mz {

void Time::SetTimeScale(float value) {
    if (value == timeScale) return;
    timeScale = value;
    Trace::Emit({{"event", "timescale"}, {"value", value}});
    if (onTimeScale) onTimeScale(value);
}

void Time::Reset() {
    deltaTime = 0.0f;
    unscaledDeltaTime = 0.0f;
    time = 0.0;
    unscaledTime = 0.0;
    frameCount = 0;
    // Set directly, so neither the trace nor the listener hears of it.
    timeScale = 1.0f;
    targetFrameRate = 60;
}

} // namespace mz
