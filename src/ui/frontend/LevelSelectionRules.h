#pragma once
// What the three level selections do differently: the record fields they read, the log text, the
// episode-completion key, what the completion writes and the scenes they lead to. Everything
// else LevelManager, EP2LevelManager and EP3LevelManager share.
#include <array>
#include <string>

#include "core/GameData.h"

namespace mz {

class DataManager;

struct LevelSelectionRules {
    int episode = 1;
    std::string sceneName;            // "LevelSelectionEP1"
    std::string countLogText;         // "EP1 LevelID's Total: "
    std::string completionKey;        // "HandSanitizer"
    std::string levelScenePrefix;     // "EP1Level"
    std::string tutorialScene;        // "TutorialEP1"
    int episodesUnlockedAtCompletion = 2;
    // The next episode's progress counter set to 1 at completion; null for the last episode.
    int DataManager::*nextEpisodeCounter = nullptr;
    std::array<int, levelsPerEpisode> DataManager::*stars = nullptr;
    std::array<float, levelsPerEpisode> DataManager::*bestScores = nullptr;
    // Episode 1 saves through its holder, the others through the save system (the same file).
    void (*save)(DataManager&) = nullptr;

    // The rules of episode 1, 2 or 3 (any other number is folded into that range).
    static const LevelSelectionRules& For(int episode);
};

} // namespace mz
