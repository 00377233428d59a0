#pragma once
// The life of a short effect in the world (a spark, a dust puff, the virus's last cloud): it grows
// from one scale to another and fades out over its life, starting again each time it is shown.
#include "levels/looks/LookAlpha.h"
#include "platform/core/GameObject.h"

namespace mz {

class EffectBurstLook : public Component {
public:
    // Seconds of the whole effect.
    float life = 1.0f;
    float startScale = 0.3f;
    float endScale = 1.2f;
    // Fraction of the life after which the fading begins.
    float fadeFrom = 0.4f;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Pose();

    LookAlpha alpha;
    float clock = 0.0f;
};

} // namespace mz
