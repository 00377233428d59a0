/*
 * Adds a new hinge on each call, pinning this object's origin at distanceFromRopeEnd below the
 * link's, with automatic anchoring switched off first.
 */
#include "levels/episode3/Weight.h"

#include "platform/physics/HingeJoint2D.h"

namespace mz {

void Weight::ConnectRopeEnd(Rigidbody2D* endRB) {
    auto* hinge = gameObject->AddComponent<HingeJoint2D>();
    hinge->SetAutoConfigureConnectedAnchor(false);
    hinge->SetConnectedBody(endRB);
    hinge->SetAnchor({0.0f, 0.0f});
    hinge->SetConnectedAnchor({0.0f, -distanceFromRopeEnd});
}

} // namespace mz
