#pragma once
// The twelve process-wide flags through which a level's controller, draggable parts, launcher and
// menus steer each other, listed in one table by their "Class.field" names: for the automation
// dump, and for tests that need the values the application starts with.
#include <span>
#include <string_view>

namespace mz {

struct LevelFlag {
    std::string_view name; // "Class.field"
    bool* value = nullptr;
    bool startValue = false;
};

class LevelFlags {
public:
    static std::span<const LevelFlag> All();
    // Gives every flag its value at application start.
    static void ResetToStart();
    // The flag with this "Class.field" name, or null.
    static const LevelFlag* Find(std::string_view name);
};

} // namespace mz
