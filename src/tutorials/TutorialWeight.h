#pragma once
// What hangs at the end of the episode-3 tutorial's rope (the face shield): a weight exactly as in
// the levels.
#include "levels/episode3/Weight.h"

namespace mz {

class TutorialWeight : public Weight {};

} // namespace mz
