#pragma once
// The probe of a patrolling saw: whether a ray from a marker finds something solid of the default
// layer (a beam) within reach.
#include "platform/core/GameObject.h"

namespace mz {

class SawProbe {
public:
    // Collision layer of beams, walls and pieces; rope links are not on it.
    static constexpr unsigned defaultLayer = 0x0001u;
    static bool Finds(const GameObject* marker, Vec2 direction, float distance);
};

} // namespace mz
