#pragma once
// The level scenes of every episode ("EP1Level1" … "EP3Level18"), each built from its level file
// (assets/levels/epN/levelNN.tmj) through its episode's EpisodeLevels. A file that cannot make a
// level is logged with the file and the object, and the scene shows the message with the way back
// to the episode's level selection.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "scenes/levels/EpisodeLevels.h"

namespace mz {

class LevelScene {
public:
    static constexpr int levelCount = 18;

    // The episodes whose levels are built, in episode order.
    static std::vector<const EpisodeLevels*> Episodes();
    static const EpisodeLevels* Episode(int episode);
    // The episode and level number of a scene name ("EP2Level7": episode 2, level 7); null for
    // any other name.
    static const EpisodeLevels* Parse(const std::string& sceneName, int* level);
    static std::string SceneName(const EpisodeLevels& episode, int level);

    // The builder of a level scene, or an empty one for any other name.
    static SceneBuilder BuilderFor(const std::string& sceneName);
    // Builds a level of an episode from a level file; `expectedLevel` (0: any) must match its
    // levelID. Returns false after building the error scene.
    static bool BuildFromFile(const EpisodeLevels& episode, const std::string& path, int expectedLevel);
    // Builds the scene of a file read and checked already; throws LevelFileError, leaving nothing
    // of the level behind, when its pieces cannot be put together.
    static void BuildFromMap(const EpisodeLevels& episode, const LevelMap& map);
};

} // namespace mz
