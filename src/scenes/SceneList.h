#pragma once
// The game's fixed, ordered scene list: index = position, so restart and "next level" load by
// index. Per episode: its tutorial, its 18 level scenes in level order, then its level selection,
// so "next level" from level 18 lands on the level selection. Episode 4 exists only by name.
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace mz {

std::vector<std::string> GameSceneNames();
// Every name with its builder; scenes not built yet carry none and are refused when loaded.
std::vector<SceneEntry> GameSceneList();

} // namespace mz
