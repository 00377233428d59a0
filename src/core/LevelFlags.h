#pragma once
// The twelve process-wide flags through which a level's controller, draggable parts, launcher and
// menus steer each other: the level group of the game's one flag registry (each flag registers
// itself in its own class), by their "Class.field" names.
#include <string_view>
#include <vector>

#include "platform/core/ProcessFlags.h"

namespace mz {

using LevelFlag = ProcessFlag;

class LevelFlags {
public:
    static std::vector<LevelFlag> All() { return ProcessFlags::Group(FlagGroup::Level); }
    // Gives every process-wide flag, the pause flags included, its value at application start.
    static void ResetToStart() { ProcessFlags::ResetToStart(); }
    // The level flag with this "Class.field" name, or null.
    static const LevelFlag* Find(std::string_view name) {
        const ProcessFlag* f = ProcessFlags::Find(name);
        return f && f->group == FlagGroup::Level ? f : nullptr;
    }
};

} // namespace mz
