#include "scenes/SceneBuilders.h"

#include "scenes/frontend/FrontEndScenes.h"
#include "scenes/levels/LevelScene.h"

namespace mz {

SceneBuilder FindSceneBuilder(const std::string& name) {
    if (SceneBuilder frontEnd = FrontEndSceneBuilder(name)) return frontEnd;
    if (SceneBuilder level = LevelScene::BuilderFor(name)) return level;
    return {};
}

} // namespace mz
