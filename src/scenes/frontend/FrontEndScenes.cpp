/*
 * Maps a scene's name to the function that builds it, handing that function back without calling
 * it.
 */
#include "scenes/frontend/FrontEndScenes.h"

namespace mz {

SceneBuilder FrontEndSceneBuilder(const std::string& name) {
    if (name == "MainMenu") return frontend::BuildMainMenu;
    if (name == "EpisodeSelection") return frontend::BuildEpisodeSelection;
    if (name == "Locker") return frontend::BuildLocker;
    if (name == "Story 1") return frontend::BuildStory1;
    if (name == "Story 2") return frontend::BuildStory2;
    if (name == "Story 3") return frontend::BuildStory3;
    // The lambda copies the episode number because the loop variable is gone when the builder
    // runs. "LevelSelectionEP4" matches nothing.
    for (int episode = 1; episode <= 3; ++episode)
        if (name == "LevelSelectionEP" + std::to_string(episode))
            return [episode](Engine& engine) { frontend::BuildLevelSelection(engine, episode); };
    return {};
}

} // namespace mz
