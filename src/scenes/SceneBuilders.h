#pragma once
// Finds the builder of a scene by its name. Each group of scenes (front end, each episode's
// levels) adds its builders here.
#include <string>

#include "platform/core/Engine.h"

namespace mz {

// The builder for a scene name, or an empty one while that scene is not built yet.
SceneBuilder FindSceneBuilder(const std::string& name);

} // namespace mz
