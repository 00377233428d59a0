/*
 * Builds the scene names in load order and pairs each with its builder.
 */
#include "scenes/SceneList.h"

#include <string>

#include "scenes/SceneBuilders.h"

namespace mz {

std::vector<std::string> GameSceneNames() {
    std::vector<std::string> names{"MainMenu", "Story 1", "Story 2", "Story 3", "EpisodeSelection", "Locker"};
    for (int episode = 1; episode <= 4; ++episode) {
        const std::string ep = std::to_string(episode);
        names.push_back("TutorialEP" + ep);
        // Episode 4 gets just a tutorial and a level selection. A name's place is its index
        // (EP1Level1 is 7), so an insertion shifts every later scene.
        if (episode <= 3)
            for (int level = 1; level <= 18; ++level) names.push_back("EP" + ep + "Level" + std::to_string(level));
        names.push_back("LevelSelectionEP" + ep);
    }
    return names;
}

std::vector<SceneEntry> GameSceneList() {
    std::vector<SceneEntry> list;
    for (const std::string& name : GameSceneNames()) list.push_back({name, FindSceneBuilder(name)});
    return list;
}

} // namespace mz
