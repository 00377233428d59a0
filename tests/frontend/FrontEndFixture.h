#pragma once
// Drives the front-end scenes headless: the game's scene list, the test's own data and cache
// folders, silent audio, a recording share sheet, the trace collected, and the script runner for
// clicks, the back key and waits.
#include <functional>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "core/DataManager.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/GameObject.h"

namespace mz {
class RecordingShareBackend;
}

namespace mz::test {

class FrontEndFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the scene at once and runs its first frame (the scene's starts).
    void Open(const std::string& scene);
    // Runs script lines; fails the test on a script error.
    void Run(const std::vector<std::string>& lines);
    void Click(const std::string& handler) { Run({"click " + handler}); }
    void BackKey() { Run({"key back"}); }
    // True when a control bound to this handler is visible and interactable.
    bool Clickable(const std::string& handler);

    const std::string& SceneName() { return E().ActiveSceneName(); }
    // An object of the scene by name, shown or hidden; the test fails (by an exception) when it is missing.
    GameObject* Obj(const std::string& name);
    bool Shown(const std::string& name) { return Obj(name)->ActiveInHierarchy(); }
    template <class T>
    T* Comp(const std::string& objectName) {
        T* c = Obj(objectName)->GetComponent<T>();
        EXPECT_NE(c, nullptr) << objectName;
        return c;
    }

    // Events of one kind, in order; for sounds, those of one operation and name.
    std::vector<nlohmann::json> Events(const std::string& kind) const;
    int SoundCount(const std::string& op, const std::string& name) const;
    bool SceneRequested(const std::string& name) const;
    void ClearEvents() { events.clear(); }

    DataManager* Holder() { return DataManager::instance.Get(); }
    // Writes a save file and marks the first run as done, as an earlier session would have.
    void SaveProgress(const std::function<void(DataManager&)>& change);

    RecordingShareBackend* share = nullptr;
    std::vector<nlohmann::json> events;
};

} // namespace mz::test
