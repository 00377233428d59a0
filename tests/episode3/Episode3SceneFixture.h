#pragma once
// Episode-3 scenes opened from the game's scene list and driven through the automation script
// runner as a script would (the game's start state: GameFixture.h).
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"

namespace mz::test {

// Nothing beyond the game's scene fixture yet: the episode's scene tests share its name.
using Episode3SceneFixture = GameSceneFixture;

} // namespace mz::test
