#include "levels/episode3/Rope.h"

#include <cmath>

#include "levels/episode3/Weight.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace mz {

void Rope::Start() { GenerateRope(); }

void Rope::GenerateRope() {
    if (generated || links <= 0 || !linkPrefab) return;
    generated = true;
    // The links lie on the straight line from the hook to where the weight holds the rope's end,
    // so the rope starts taut and at rest instead of springing into place.
    const Vec2 top = hook ? hook->gameObject->transform.Position() : transform().Position();
    Vec2 down{0.0f, -1.0f};
    if (weight) {
        const Vec2 end = weight->transform().Position();
        const Vec2 span = end - top;
        if (span.Length() > 1e-4f) down = span.Normalized();
    }
    const float angle = std::atan2(down.x, -down.y) * 57.29578f; // the link's turn from hanging straight down
    Rigidbody2D* previous = hook.Get();
    for (int i = 0; i < links; ++i) {
        const Vec2 centre = top + down * (linkLength * (static_cast<float>(i) + 0.5f));
        GameObject* link = GameObject::Instantiate(linkPrefab, centre, gameObject);
        if (!link) break;
        link->transform.SetRotation(angle);
        chain.emplace_back(link);
        if (auto* hinge = link->GetComponent<HingeJoint2D>()) hinge->SetConnectedBody(previous);
        auto* body = link->GetComponent<Rigidbody2D>();
        if (i < links - 1)
            previous = body;
        else if (weight)
            weight->ConnectRopeEnd(body);
    }
}

} // namespace mz
