/*
 * Casts one ray from the marker's position against defaultLayer; a null marker counts as finding
 * nothing.
 */
#include "levels/episode3/SawProbe.h"

#include "platform/physics/Physics2D.h"

namespace mz {

bool SawProbe::Finds(const GameObject* marker, Vec2 direction, float distance) {
    if (!marker) return false;
    return static_cast<bool>(Physics2D::Raycast(marker->transform.Position(), direction, distance, false, defaultLayer));
}

} // namespace mz
