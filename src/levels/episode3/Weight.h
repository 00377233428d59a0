#pragma once
// The object at the end of a rope: it joins itself with a hinge to the rope's last link, held this
// far below the link's origin. A weight (or the face shield) hung on two ropes gets two hinges.
#include "platform/core/GameObject.h"

namespace mz {

class Rigidbody2D;

class Weight : public Component {
public:
    // How far below the last link's origin, in that link's own units, this object's origin is held.
    float distanceFromRopeEnd = 0.125f;

    void ConnectRopeEnd(Rigidbody2D* endRB);
};

} // namespace mz
