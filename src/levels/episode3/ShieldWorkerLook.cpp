#include "levels/episode3/ShieldWorkerLook.h"

#include <cmath>

#include "platform/core/Time.h"

namespace mz {

void ShieldWorkerLook::Start() {
    animator = GetComponent<Animator>();
    lastPosition = transform().Position();
}

void ShieldWorkerLook::LateUpdate() {
    if (!body) return;
    clock += Time::deltaTime;
    const Vec2 now = transform().Position();
    const bool moved = Vec2::Distance(now, lastPosition) > 1e-5f;
    lastPosition = now;
    auto flag = [this](const char* name) { return animator && animator->GetBool(name); };
    float lean = 0.0f;
    float lift = 0.0f;
    if (flag("isGettingFS")) {
        pose = flag("isThumbsUp") ? "worker_shield_thumbs_up" : "worker_shield";
    } else if (flag("isPanicExit") && moved) {
        const bool first = std::fmod(clock, 0.3f) < 0.15f;
        pose = first ? "worker_walk_1" : "worker_walk_2";
        lift = first ? 0.025f : 0.0f;
    } else if (flag("isAngry")) {
        pose = "worker_angry";
    } else if (flag("isPanic")) {
        pose = "worker_panic";
        lean = 4.0f * std::sin(clock * 9.0f);
    } else {
        pose = "worker";
    }
    body->sprite = pose;
    if (head) head->color.a = pose == "worker" ? 255 : 0;
    body->transform().SetLocalPosition({0.0f, lift});
    body->transform().SetLocalRotation(lean);
}

} // namespace mz
