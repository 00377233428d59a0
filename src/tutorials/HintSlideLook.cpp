/*
 * Moves its object along a repeating pass, computed afresh from the stored home each frame so that
 * no error builds up.
 */
#include "tutorials/HintSlideLook.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {

void HintSlideLook::Awake() {
    home = transform().Position();
    placed = true;
}

// Each showing starts a new pass at home.
void HintSlideLook::OnEnable() { clock = 0.0f; }

void HintSlideLook::LateUpdate() {
    if (!placed) Awake();
    clock += Time::deltaTime;
    const float u = period > 0.0f ? std::fmod(clock, period) / period : 0.0f;
    // Eases out along the pass, then fades in its last fifth.
    const float eased = 1.0f - (1.0f - u) * (1.0f - u);
    // Halfway through a pass (u = 0.5) eased is 0.75; at u = 0.9 the fade is 0.5.
    transform().SetPosition(home + direction * (distance * eased));
    if (auto* art = GetComponent<SpriteRenderer>()) {
        const float fade = u < 0.8f ? 1.0f : std::max(0.0f, 1.0f - (u - 0.8f) / 0.2f);
        art->color.a = static_cast<unsigned char>(255.0f * fade);
    }
}

} // namespace mz
