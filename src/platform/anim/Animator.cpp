/*
 * Keeps two maps under the same flag names, one for values and one for change times, and SetBool
 * updates them together.
 */
#include "platform/anim/Animator.h"

#include <nlohmann/json.hpp>

#include "platform/core/Time.h"

namespace mz {

void Animator::SetBool(std::string_view flag, bool value) {
    auto it = flags.find(flag);
    // Setting the same value again must not restart the flag's time. A flag seen for the first
    // time is recorded even when it is false.
    if (it != flags.end() && it->second == value) return;
    if (it != flags.end())
        it->second = value;
    else
        flags.emplace(std::string(flag), value);
    if (auto at = changedAt.find(flag); at != changedAt.end())
        at->second = Time::time;
    else
        changedAt.emplace(std::string(flag), Time::time);
}

bool Animator::GetBool(std::string_view flag) const {
    auto it = flags.find(flag);
    return it != flags.end() && it->second;
}

void Animator::AddToDump(nlohmann::json& out) const {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [flag, value] : flags) j[flag] = value;
    out["animator"] = std::move(j);
}

float Animator::TimeInState(std::string_view flag) const {
    auto it = changedAt.find(flag);
    // For a flag that was never set this is simply Time::time.
    return static_cast<float>(Time::time - (it != changedAt.end() ? it->second : 0.0));
}

} // namespace mz
