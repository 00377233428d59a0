#include "levels/looks/PopInLook.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace mz {

void PopInLook::OnEnable() {
    clock = 0.0f;
    Pose();
}

void PopInLook::LateUpdate() {
    clock += Time::unscaledDeltaTime;
    Pose();
}

void PopInLook::Pose() {
    const float t = seconds > 0.0f ? std::clamp((clock - delay) / seconds, 0.0f, 1.0f) : 1.0f;
    // Up to the overshoot in the first 60 %, back to 1 in the rest.
    const float s = t < 0.6f ? overshoot * (t / 0.6f) : overshoot + (1.0f - overshoot) * ((t - 0.6f) / 0.4f);
    transform().SetLocalScale({s, s});
}

} // namespace mz
