#pragma once
// The state of one level scene while it is built: its level file, the stage and the shell of
// shared parts, the scene objects built so far by the names that component fields know them by,
// and the steps left for the second pass, when every piece exists and references between them can
// be resolved.
#include <any>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "levels/format/LevelMap.h"
#include "platform/core/GameObject.h"
#include "scenes/common/LevelSceneParts.h"

namespace mz {

class LevelBuild {
public:
    explicit LevelBuild(const LevelMap& map) : map(map) {}

    const LevelMap& map;
    LevelStage stage;
    LevelShell shell;
    // Whatever an episode keeps for its own builders while the scene is built (episode 1: the
    // board read from the file).
    std::any episodeState;

    // Makes an object known by a name (usually the controller field that will refer to it).
    void Publish(const std::string& key, GameObject* object);
    // The object published under the name, or null.
    GameObject* Find(const std::string& key) const;
    // The object published under the name; LevelFileError naming the file when there is none.
    GameObject* Need(const std::string& key) const;
    template <class T> T* FindComponent(const std::string& key) const {
        GameObject* o = Find(key);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Publishes the shell's objects under the names of the controller fields that refer to them:
    // "pauseMenuUI", "gameOverUI", "levelCompleteUI", "dangerEffect", "transitionEffect",
    // "transitionExitEffect", "loadStartPlayUI", "startPanelBoard", "levelText", "blackCover".
    void PublishShell();

    // A step for the second pass, run after every piece is built, in the order given.
    void Later(std::function<void()> step) { laterSteps.push_back(std::move(step)); }
    void RunLaterSteps();

    // A controller's object references filled from a table of (published name, field).
    template <class C> struct ObjectField {
        const char* key;
        Ref<GameObject> C::*field;
    };
    template <class C> void FillFields(C& target, std::initializer_list<ObjectField<C>> fields) const {
        for (const ObjectField<C>& f : fields) target.*(f.field) = Need(f.key);
    }

private:
    std::map<std::string, Ref<GameObject>> published;
    std::vector<std::function<void()>> laterSteps;
};

} // namespace mz
