#pragma once
// The game's fixed, ordered scene list: index = position, so restart and "next level" load by index.
#include <vector>

#include "platform/core/Engine.h"

namespace mz {

std::vector<SceneEntry> GameSceneList();

} // namespace mz
