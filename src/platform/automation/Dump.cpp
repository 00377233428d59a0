/*
 * Builds a JSON snapshot of the running game and can save it as indented text. Write opens its
 * file first and then serialises Scene, which calls Object for each object it keeps, where the
 * components add their own keys. The flag provider is shared by the whole process and must be set
 * before a dump for the flags to show.
 */
#include "platform/automation/Dump.h"

#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace mz {
namespace {
Dump::FlagProvider flagProvider;
} // namespace

void Dump::SetFlagProvider(FlagProvider provider) { flagProvider = std::move(provider); }

nlohmann::json Dump::Object(const GameObject& obj) {
    nlohmann::json j;
    j["name"] = obj.name;
    j["tag"] = obj.tag;
    j["active"] = obj.ActiveInHierarchy();
    Vec2 p = obj.transform.Position();
    j["position"] = {p.x, p.y};
    j["rotation"] = obj.transform.Rotation();
    for (const auto& c : obj.Components()) c->AddToDump(j);
    return j;
}

nlohmann::json Dump::Scene(Engine& engine) {
    nlohmann::json j;
    j["scene"] = engine.ActiveSceneName();
    j["index"] = engine.ActiveSceneIndex();
    j["timeScale"] = Time::TimeScale();
    j["flags"] = flagProvider ? flagProvider() : nlohmann::json::object();
    nlohmann::json objects = nlohmann::json::array();
    // Objects already marked for destruction are left out; inactive ones stay in and can be told
    // by their "active" value.
    for (GameObject* o : engine.Objects())
        if (!o->destroyRequested) objects.push_back(Object(*o));
    j["objects"] = std::move(objects);
    return j;
}

bool Dump::Write(Engine& engine, const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        Log::Error("Cannot write the dump to " + path);
        return false;
    }
    out << Scene(engine).dump(2) << "\n";
    return static_cast<bool>(out);
}

} // namespace mz
