#include "platform/anim/Animator.h"

#include <nlohmann/json.hpp>

#include "platform/core/Time.h"

namespace mz {

void Animator::SetBool(const std::string& flag, bool value) {
    auto it = flags.find(flag);
    if (it != flags.end() && it->second == value) return;
    flags[flag] = value;
    changedAt[flag] = Time::time;
}

bool Animator::GetBool(const std::string& flag) const {
    auto it = flags.find(flag);
    return it != flags.end() && it->second;
}

void Animator::AddToDump(nlohmann::json& out) const {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [flag, value] : flags) j[flag] = value;
    out["animator"] = std::move(j);
}

float Animator::TimeInState(const std::string& flag) const {
    auto it = changedAt.find(flag);
    return static_cast<float>(Time::time - (it != changedAt.end() ? it->second : 0.0));
}

} // namespace mz
