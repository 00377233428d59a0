/*
 * Turns a scene name into a tutorial scene. BuilderFor finds the episode and its EpisodeLevels and
 * returns a builder that does the file work only when the engine runs it. BuildFromFile then loads
 * the map through the episode's schema and gives it to LevelScene, or builds an error scene.
 */
#include "scenes/tutorials/TutorialScenes.h"

#include <exception>

#include "platform/core/Log.h"
#include "scenes/common/AssetPaths.h"
#include "scenes/common/LevelSceneParts.h"
#include "scenes/levels/LevelScene.h"

namespace mz {

// Episodes 2 and 3 have a tutorial only when their levels are present, so callers must handle null
// even for a valid number.
const EpisodeLevels* TutorialScenes::Tutorial(int episode) {
    switch (episode) {
    case 1: return &TutorialEP1Levels();
    case 2: return Episode2Levels() ? &TutorialEP2Levels() : nullptr;
    case 3: return Episode3Levels() ? &TutorialEP3Levels() : nullptr;
    default: return nullptr;
    }
}

int TutorialScenes::EpisodeOf(const std::string& sceneName) {
    // This bound and the switch in Tutorial must grow together when an episode is added.
    for (int episode = 1; episode <= 3; ++episode)
        if (sceneName == "TutorialEP" + std::to_string(episode)) return episode;
    return 0;
}

std::string TutorialScenes::FilePath(int episode) {
    return AssetPaths::Root() + "/levels/tutorials/ep" + std::to_string(episode) + ".tmj";
}

SceneBuilder TutorialScenes::BuilderFor(const std::string& sceneName) {
    const int episode = EpisodeOf(sceneName);
    const EpisodeLevels* tutorial = Tutorial(episode);
    if (!tutorial) return {};
    // The builder keeps the pointer, so the EpisodeLevels object must outlive it.
    return [tutorial, episode](Engine&) { BuildFromFile(*tutorial, FilePath(episode)); };
}

bool TutorialScenes::BuildFromFile(const EpisodeLevels& tutorial, const std::string& path) {
    const std::string scene = "TutorialEP" + std::to_string(tutorial.episode);
    // Loading and building share one try block, so a bad file and a failed build both end in the
    // error scene.
    try {
        LevelMap map = tutorial.schema->Load(path);
        for (const std::string& warning : map.warnings) Log::Warning(warning);
        LevelScene::BuildFromMap(tutorial, map);
        return true;
    } catch (const std::exception& e) {
        Log::Error(scene + " cannot be built: " + e.what());
        LevelSceneParts::BuildErrorScene(e.what(), tutorial.levelSelection);
        return false;
    }
}

} // namespace mz
