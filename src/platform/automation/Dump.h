#pragma once
// The automation dump: one JSON object describing the running scene, the process-wide flags and
// every object (name, tag, active, position, rotation, and what its components add).
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace mz {

class Engine;
class GameObject;

class Dump {
public:
    // The process-wide flags by their "Class.field" names; supplied by the game.
    using FlagProvider = std::function<nlohmann::json()>;
    static void SetFlagProvider(FlagProvider provider);

    static nlohmann::json Scene(Engine& engine);
    static nlohmann::json Object(const GameObject& obj);
    // Writes the dump to a file; false (with an error log entry) when it cannot be written.
    static bool Write(Engine& engine, const std::string& path);
};

} // namespace mz
