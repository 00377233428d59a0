#include "scenes/SceneBuilders.h"

#include "scenes/episode1/Episode1Scene.h"
#include "scenes/frontend/FrontEndScenes.h"

namespace mz {

SceneBuilder FindSceneBuilder(const std::string& name) {
    if (SceneBuilder frontEnd = FrontEndSceneBuilder(name)) return frontEnd;
    if (SceneBuilder episode1 = Episode1Scene::BuilderFor(name)) return episode1;
    return {};
}

} // namespace mz
