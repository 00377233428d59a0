#pragma once
// What the in-level menus of the three episodes do differently: the flags they read and reset,
// the log text, the one-time detour key and the level selection they return to. Everything else
// the three copies of each menu share.
#include <array>
#include <functional>
#include <string>

namespace mz {

class DataManager;

struct EpisodeMenuRules {
    int episode = 1;
    std::string levelSelectionScene;      // "LevelSelectionEP1"
    bool* pauseBlock = nullptr;           // the level controller's disablePausing
    bool pauseHidesTransition = false;    // only episode 1's Pause hides the entry overlay
    bool* countdownFlag = nullptr;        // stopped by the pause menu's Restart/LevelSelectMenu (episode 1)
    std::function<void()> pauseMenuLeave; // after stopping all sounds, before a pause-menu load
    std::function<void()> gameOverLeave;  // before a game-over restart or level-selection load
    std::function<void()> gameOverExit;   // before quitting from the game-over panel
    std::function<void()> levelCompleteLeave;
    std::string completeLogText;          // "EP1LevelCompleteUI Levels: "
    std::string detourKey;                // "DirecToLevelSelectionEP1"
    std::function<const std::array<float, 18>&(const DataManager&)> bestScores;

    // The rules of episode 1, 2 or 3.
    static const EpisodeMenuRules& For(int episode);
};

} // namespace mz
