#include "scenes/SceneList.h"

namespace mz {

std::vector<SceneEntry> GameSceneList() { return {}; }

} // namespace mz
