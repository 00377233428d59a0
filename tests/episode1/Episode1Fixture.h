#pragma once
// Episode-1 level scenes opened from the game's scene list and driven through the automation
// script runner exactly as a script would (the game's start state: GameFixture.h).
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/LevelFlags.h"
#include "core/SaveSystem.h"
#include "levels/episode1/RedButton.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Text.h"
#include "levels/format/LevelSchema.h"
#include "ui/level/PauseMenu.h"

namespace mz::test {

class Episode1Fixture : public GameSceneFixture {
protected:
    static std::string LevelPath(int level) {
        char name[32];
        std::snprintf(name, sizeof name, "/levels/ep1/level%02d.tmj", level);
        return std::string(MIZZARA_ASSET_DIR) + name;
    }

    // What a test needs of a level file, read as the game reads it.
    struct LevelInfo {
        std::vector<std::string> solution;
        int timeBudget = 0;
    };
    static LevelInfo ReadLevel(const std::string& path) {
        const LevelMap map = Episode1Schema().Load(path);
        return {map.SolutionLines(), map.Int("timeBudget")};
    }

    bool Load(int level) { return E().LoadSceneNow("EP1Level" + std::to_string(level)); }

    // The tap on the start panel, then until play is released after "GO!".
    void StartPlay() { Run(std::vector<std::string>{"click PlayStart", "wait 3.1"}); }

    std::string TextOf(const std::string& name) const {
        GameObject* o = Obj(name);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    RedButton* Controller() const { return Find<RedButton>(); }
    // Whether a load of this scene was made or asked for (a scene not built yet is refused but traced).
    bool SceneRequested(const std::string& name) const {
        for (const auto& e : events) {
            const std::string kind = e.value("event", "");
            if ((kind == "scene" || kind == "scene_unavailable") && e.value("name", "") == name) return true;
        }
        return false;
    }
    int SceneLoads(const std::string& name) const {
        int n = 0;
        for (const auto& e : Events("scene"))
            if (e.value("name", "") == name) ++n;
        return n;
    }

    // FNV-1a over the name, position and rotation bits of every body of the scene.
    std::uint64_t BodyHash() const {
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](const void* data, std::size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
        };
        for (GameObject* o : engine->Objects()) {
            if (!o->GetComponent<Rigidbody2D>()) continue;
            mix(o->name.data(), o->name.size());
            const Vec2 p = o->transform.Position();
            const float r = o->transform.Rotation();
            mix(&p.x, sizeof p.x);
            mix(&p.y, sizeof p.y);
            mix(&r, sizeof r);
        }
        return h;
    }
};

} // namespace mz::test
