#pragma once
// Plays the tutorial scenes headless through the game's scene list and the automation script
// runner, as a player's script would (the game's start state: GameFixture.h).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "core/LevelFlags.h"
#include "levels/format/TutorialSchema.h"
#include "platform/core/Time.h"
#include "scenes/tutorials/TutorialScenes.h"

namespace mz::test {

class TutorialFixture : public GameSceneFixture {
protected:
    // The automation lines of a tutorial's file, read as the game reads it.
    static std::vector<std::string> Solution(int episode) {
        return TutorialSchema(episode)->Load(TutorialScenes::FilePath(episode)).SolutionLines();
    }
    // The first `count` lines of a solution.
    static std::vector<std::string> Prefix(const std::vector<std::string>& lines, std::size_t count) {
        return {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size()))};
    }

    bool Open(const std::string& scene) { return E().LoadSceneNow(scene); }

    template <class T> T* Comp(const std::string& name) const {
        GameObject* o = Obj(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    const std::string& SceneName() { return E().ActiveSceneName(); }

    int SoundCount(const std::string& op, const std::string& name = "") const {
        int n = 0;
        for (const auto& e : Events("sound"))
            if (e.value("op", "") == op && e.value("name", "") == name) ++n;
        return n;
    }
    // The time (unscaled seconds) of the first event of this sound, or -1.
    double SoundTime(const std::string& op, const std::string& name) const {
        for (const auto& e : Events("sound"))
            if (e.value("op", "") == op && e.value("name", "") == name) return e.value("time", -1.0);
        return -1.0;
    }
    double SceneTime(const std::string& name) const {
        for (const auto& e : Events("scene"))
            if (e.value("name", "") == name) return e.value("time", -1.0);
        return -1.0;
    }
    bool Flag(const std::string& name) const {
        const ProcessFlag* f = ProcessFlags::Find(name);
        return f && *f->value;
    }
};

} // namespace mz::test
