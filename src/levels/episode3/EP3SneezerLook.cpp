#include "levels/episode3/EP3SneezerLook.h"

#include <cmath>

#include "platform/core/Time.h"

namespace mz {

void EP3SneezerLook::Start() { animator = GetComponent<Animator>(); }

void EP3SneezerLook::LateUpdate() {
    if (!body) return;
    clock += Time::deltaTime;
    const bool sneeze = animator && animator->GetBool("isSneeze");
    const bool move = animator && animator->GetBool("isMove");
    float lift = 0.0f;
    if (sneeze) {
        pose = "sneezer_sneeze";
    } else if (move) {
        const bool first = std::fmod(clock, 0.3f) < 0.15f;
        pose = first ? "sneezer_walk_1" : "sneezer_walk_2";
        lift = first ? 0.025f : 0.0f;
    } else {
        pose = "sneezer";
    }
    body->sprite = pose;
    body->transform().SetLocalPosition({0.0f, lift});
    if (cloud) cloud->SetActive(sneeze);
}

} // namespace mz
