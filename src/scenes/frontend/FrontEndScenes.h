#pragma once
// The front-end scenes assembled from code: "MainMenu", "Story 1" to "Story 3", "EpisodeSelection",
// "Locker" and "LevelSelectionEP1" to "LevelSelectionEP3".
#include <string>

#include "platform/core/Engine.h"

namespace mz {

// The builder of a front-end scene, or an empty one for any other name.
SceneBuilder FrontEndSceneBuilder(const std::string& name);

namespace frontend {
void BuildMainMenu(Engine& engine);
void BuildEpisodeSelection(Engine& engine);
void BuildLevelSelection(Engine& engine, int episode);
void BuildLocker(Engine& engine);
void BuildStory1(Engine& engine);
void BuildStory2(Engine& engine);
void BuildStory3(Engine& engine);
} // namespace frontend

} // namespace mz
