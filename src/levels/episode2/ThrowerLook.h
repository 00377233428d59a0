#pragma once
// The look of episode 2's player character, who throws the ball: driven by the character's
// animation flags every frame: thumb up once "isThumbsUp", walking (two frames and a bob) while
// "isPanicExit" and the character is actually moving, the aiming pose while "isAiming", cross
// while "isAngry", arms up and wobbling while "isPanic".
#include <string>

#include "levels/looks/LevelCharacterLook.h"

namespace mz {

class ThrowerLook : public LevelCharacterLook {
public:
    std::string standSprite = "worker";
    std::string aimSprite = "ep2_worker_aim";
    std::string angrySprite = "ep2_worker_angry";
    std::string panicSprite = "worker_panic";
    std::string thumbsUpSprite = "worker_thumbs_up";
    std::string walkSprite1 = "worker_walk_1";
    std::string walkSprite2 = "worker_walk_2";
    float walkFrameSeconds = 0.15f; // seconds each walk frame shows
    float bobHeight = 0.025f;       // world units
    float panicLean = 4.0f;         // degrees
    float panicSpeed = 9.0f;        // radians per second

    void LateUpdate() override;
};

} // namespace mz
