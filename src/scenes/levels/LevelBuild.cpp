/*
 * Links the parts of a level under construction through a table of names and a queue of delayed
 * steps, so that builders need not pass pointers to each other. Publishing a name again makes
 * later lookups return the newer object.
 */
#include "scenes/levels/LevelBuild.h"

namespace mz {

void LevelBuild::Publish(const std::string& key, GameObject* object) { published[key] = object; }

GameObject* LevelBuild::Find(const std::string& key) const {
    auto it = published.find(key);
    return it == published.end() ? nullptr : it->second.Get();
}

GameObject* LevelBuild::Need(const std::string& key) const {
    GameObject* o = Find(key);
    if (!o) throw LevelFileError(map.path + ": the level has no '" + key + "'");
    return o;
}

void LevelBuild::PublishShell() {
    Publish("pauseMenuUI", shell.pause.pauseMenuUI);
    Publish("gameOverUI", shell.gameOver.gameOverUI);
    Publish("levelCompleteUI", shell.complete.levelCompleteUI);
    Publish("dangerEffect", shell.dangerEffect);
    Publish("transitionEffect", shell.transitionEffect);
    Publish("transitionExitEffect", shell.transitionExitEffect);
    Publish("loadStartPlayUI", shell.start.loadStartPlayUI);
    Publish("startPanelBoard", shell.start.startPanelBoard);
    Publish("levelText", shell.start.levelText);
    Publish("blackCover", shell.start.blackCover);
}

void LevelBuild::RunLaterSteps() {
    // A step may add further steps.
    for (std::size_t i = 0; i < laterSteps.size(); ++i) {
        // Moved out first, since a step that calls Later can reallocate the vector while it runs.
        // The size is read again each round, so an added step still runs in this pass.
        auto step = std::move(laterSteps[i]);
        step();
    }
    laterSteps.clear();
}

} // namespace mz
