#pragma once
// An animation state machine reduced to what the game uses: named boolean flags, plus the time
// since each flag last changed, which the object's look reads every frame.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace mz {

class Animator : public Component {
public:
    // Flags are looked up by their text as given, so a look read every frame makes no string.
    void SetBool(std::string_view flag, bool value);
    bool GetBool(std::string_view flag) const;
    // Seconds of scaled time since the flag last changed (or since the animator started).
    float TimeInState(std::string_view flag) const;
    const std::map<std::string, bool, std::less<>>& Flags() const { return flags; }
    void AddToDump(nlohmann::json& out) const override;

private:
    std::map<std::string, bool, std::less<>> flags;
    std::map<std::string, double, std::less<>> changedAt;
};

} // namespace mz
