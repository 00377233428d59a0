#pragma once
// The tutorial scenes "TutorialEP1" to "TutorialEP3", each built from its level file
// (assets/levels/tutorials/epN.tmj) on its episode's pieces: the episode's own builders from its
// piece registry where a piece plays as in the levels, the tutorial's builders where it differs.
// A file that cannot make its tutorial is logged, and the scene shows the message with the way to
// the episode's level selection.
#include <string>

#include "platform/core/Engine.h"
#include "scenes/levels/EpisodeLevels.h"

namespace mz {

class TutorialScenes {
public:
    // The tutorial of an episode, or null while it is not built.
    static const EpisodeLevels* Tutorial(int episode);
    // "TutorialEP2" is 2; 0 for any other name.
    static int EpisodeOf(const std::string& sceneName);
    static std::string FilePath(int episode);
    // The builder of a tutorial scene, or an empty one for any other name.
    static SceneBuilder BuilderFor(const std::string& sceneName);
    // Builds the tutorial from a file; false after building the error scene.
    static bool BuildFromFile(const EpisodeLevels& tutorial, const std::string& path);
};

const EpisodeLevels& TutorialEP1Levels();
const EpisodeLevels& TutorialEP2Levels();
const EpisodeLevels& TutorialEP3Levels();

} // namespace mz
