#pragma once
// The sneezing character's look from its flags: walking ("isMove", two frames and a bob) or
// sneezing ("isSneeze", with the germ cloud); standing otherwise.
#include <string>

#include "levels/looks/LevelCharacterLook.h"

namespace mz {

class EP3SneezerLook : public LevelCharacterLook {
public:
    // The germ cloud shown while sneezing.
    Ref<GameObject> cloud;
    void LateUpdate() override;
};

} // namespace mz
