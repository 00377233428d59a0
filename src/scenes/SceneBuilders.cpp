/*
 * Asks the front end, the levels and the tutorials in turn for a scene's builder; the first match
 * wins and an unknown name gives an empty one.
 */
#include "scenes/SceneBuilders.h"

#include "scenes/frontend/FrontEndScenes.h"
#include "scenes/levels/LevelScene.h"
#include "scenes/tutorials/TutorialScenes.h"

namespace mz {

SceneBuilder FindSceneBuilder(const std::string& name) {
    if (SceneBuilder frontEnd = FrontEndSceneBuilder(name)) return frontEnd;
    if (SceneBuilder level = LevelScene::BuilderFor(name)) return level;
    if (SceneBuilder tutorial = TutorialScenes::BuilderFor(name)) return tutorial;
    return {};
}

} // namespace mz
