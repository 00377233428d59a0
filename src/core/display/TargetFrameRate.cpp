/*
 * Applies the display settings once at start, then puts the frame-rate target back on any frame
 * that finds it changed.
 */
#include "core/display/TargetFrameRate.h"

#include "platform/core/Time.h"
#include "platform/render/Screen.h"

namespace mz {

void TargetFrameRate::Start() {
    Screen::vSyncCount = 0;
    Screen::antiAliasing = 0;
    Screen::shadowCascades = 0;
    Screen::shadowDistance = 0.0f;
    Screen::sleepTimeout = -1;
}

void TargetFrameRate::Update() {
    if (Time::targetFrameRate != target) Time::targetFrameRate = target;
}

} // namespace mz
