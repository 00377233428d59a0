#pragma once
// The rules of the tutorials' level files (assets/levels/tutorials/epN.tmj): each is a board of
// its episode, with the episode's piece types and rules, plus the tutorial's own pieces (the
// trigger areas that end its steps) and the map properties "episode" and "solution" (automation
// lines from the scene's first frame that play the whole tutorial).
#include "levels/format/LevelSchema.h"

namespace mz {

// The schema of the tutorial of an episode (1 to 3); null for any other number.
const LevelSchema* TutorialSchema(int episode);

} // namespace mz
