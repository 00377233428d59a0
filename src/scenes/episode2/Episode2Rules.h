#pragma once
// The rules of episode 2's level files: the common map properties and the piece types the
// builders of Episode2Levels.cpp know, with their counts, shapes and properties.
#include "levels/format/LevelSchema.h"

namespace mz {

const LevelSchema& Episode2Rules();

} // namespace mz
