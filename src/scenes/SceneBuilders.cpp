#include "scenes/SceneBuilders.h"

namespace mz {

SceneBuilder FindSceneBuilder(const std::string&) { return {}; }

} // namespace mz
