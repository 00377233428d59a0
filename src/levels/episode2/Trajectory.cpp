#include "levels/episode2/Trajectory.h"

#include <string>

#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"

namespace mz {

void Trajectory::Start() {
    Hide();
    PrepareDots();
}

void Trajectory::Show() {
    if (dotsParent) dotsParent->SetActive(true);
}

void Trajectory::Hide() {
    if (dotsParent) dotsParent->SetActive(false);
}

void Trajectory::PrepareDots() {
    dotsList.assign(static_cast<std::size_t>(dotsNumber > 0 ? dotsNumber : 0), Ref<GameObject>{});
    if (dotsNumber < 1 || !dotPrefab) return;
    float scale = dotMaxScale;
    const float step = dotMaxScale / static_cast<float>(dotsNumber);
    const Vec2 at = dotsParent ? dotsParent->transform.Position() : Vec2{};
    for (int k = 0; k < dotsNumber; ++k) {
        GameObject* dot = GameObject::Instantiate(dotPrefab, at, dotsParent.Get());
        if (!dot) continue;
        dot->name = "dotsList[" + std::to_string(k) + "]";
        dot->transform.SetLocalScale({scale, scale});
        dotsList[static_cast<std::size_t>(k)] = dot;
        if (scale > dotMinScale) scale -= step;
    }
}

void Trajectory::UpdateDots(Vec2 ballPos, Vec2 forceApplied) {
    // The physics steps first speed the ball up by gravity and then move it, so after a flight of
    // t seconds it has fallen g t (t + step) / 2: the dots follow that, and lie on the ball's path.
    const float step = Time::fixedDeltaTime;
    for (std::size_t k = 0; k < dotsList.size(); ++k) {
        timeStamp = static_cast<float>(k + 1) * dotSpacing;
        const float g = Physics2D::gravity.Length();
        pos.x = ballPos.x + forceApplied.x * timeStamp;
        pos.y = ballPos.y + forceApplied.y * timeStamp - 0.5f * g * timeStamp * (timeStamp + step);
        if (GameObject* dot = dotsList[k].Get()) dot->transform.SetPosition(pos);
    }
}

} // namespace mz
