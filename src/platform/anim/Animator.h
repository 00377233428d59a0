#pragma once
// An animation state machine reduced to what the game uses: named boolean flags, plus the time
// since each flag last changed, which the object's look reads every frame.
#include <map>
#include <string>

#include "platform/core/Component.h"

namespace mz {

class Animator : public Component {
public:
    void SetBool(const std::string& flag, bool value);
    bool GetBool(const std::string& flag) const;
    // Seconds of scaled time since the flag last changed (or since the animator started).
    float TimeInState(const std::string& flag) const;
    const std::map<std::string, bool>& Flags() const { return flags; }
    void AddToDump(nlohmann::json& out) const override;

private:
    std::map<std::string, bool> flags;
    std::map<std::string, double> changedAt;
};

} // namespace mz
