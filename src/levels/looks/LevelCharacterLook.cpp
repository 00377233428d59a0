/*
 * Keeps the clock, positions and pose that a character's look builds on; each frame, Step must
 * come before Moved, MovedX or Show.
 */
#include "levels/looks/LevelCharacterLook.h"

#include <cmath>

#include "platform/core/Time.h"

namespace mz {

void LevelCharacterLook::Start() {
    animator = GetComponent<Animator>();
    position = lastPosition = transform().Position();
}

bool LevelCharacterLook::Step() {
    if (!body) return false;
    clock += Time::deltaTime;
    lastPosition = position;
    position = transform().Position();
    return true;
}

// With 0.2 seconds, the first frame shows until 0.2 and the second until 0.4, then it repeats.
bool LevelCharacterLook::FirstOfTwo(float seconds) const { return std::fmod(clock, 2.0f * seconds) < seconds; }

// Needs a body, which a true result from Step confirms.
void LevelCharacterLook::Show(const std::string& name, float lift) {
    pose = name;
    body->sprite = pose;
    body->transform().SetLocalPosition({0.0f, lift});
}

} // namespace mz
