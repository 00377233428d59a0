#pragma once
// The look of episode 2's sneezing characters, driven by their animation flags every frame: the
// sneeze while "isSneeze", the mask on and a thumb up once "isGettingFM", and walking (a bob and
// facing the way it goes) while "isMove".
#include <string>

#include "levels/looks/LevelCharacterLook.h"

namespace mz {

class SneezerLook : public LevelCharacterLook {
public:
    std::string standSprite = "sneezer";
    std::string sneezeSprite = "sneezer_sneeze";
    std::string happySprite = "sneezer_happy";
    std::string walkSprite = "ep2_sneezer_walk";
    float walkFrameSeconds = 0.15f; // seconds per step
    float bobHeight = 0.03f;        // world units
    // The picture faces left; it is mirrored while the character walks right.
    bool facesLeft = true;

    void LateUpdate() override;
};

} // namespace mz
