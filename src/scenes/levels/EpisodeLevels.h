#pragma once
// What the game knows of one episode's level scenes: their names, the level selection they lead
// back to, the rules of their files, the builders of their piece types, the shared parts built
// before and after the pieces, and what a headless replay of a level's solution needs to tell how
// the level ended. A level scene is: `before` (stage, scenery the file does not hold) + the
// registered pieces of its file + their second-pass steps + `after` (the HUD, the panels with the
// episode's menu classes, the controller's references filled from a table).
#include <functional>
#include <string>
#include <vector>

#include "levels/format/LevelSchema.h"
#include "scenes/levels/LevelBuild.h"
#include "scenes/levels/PieceRegistry.h"

namespace mz {

// How a level stands, as its controller sees it.
struct LevelOutcome {
    bool ended = false;
    bool won = false;
    float secondsLeft = 0.0f;
    int stars = 0;
};

struct EpisodeLevels {
    int episode = 0;
    // "EP1Level": the scene of level N is this followed by N.
    std::string scenePrefix;
    std::string levelSelection;
    const LevelSchema* schema = nullptr;
    PieceRegistry pieces;
    std::function<void(LevelBuild&)> before;
    std::function<void(LevelBuild&)> after;

    // Replays: whether a solution runs from the scene's first frame (it then holds its own tap on
    // the start panel and its waits through the start countdown), else the lines that start play
    // before it; the lines that let the level finish after it; and the level's state.
    bool solutionFromFirstFrame = true;
    std::vector<std::string> replayStart;
    std::vector<std::string> replayFinish;
    std::function<LevelOutcome()> outcome;
};

const EpisodeLevels& Episode1Levels();
// Written with their episodes' pieces; null until an episode's levels are built.
const EpisodeLevels* Episode2Levels();
const EpisodeLevels* Episode3Levels();

} // namespace mz
