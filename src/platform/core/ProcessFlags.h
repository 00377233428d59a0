#pragma once
// The one registry of the game's process-wide flags. Each flag is a static member of the class it
// belongs to and registers itself, with its "Class.field" name and its value at application start,
// on the line that declares it:
//
//     class RedButton : public Component {
//     public:
//         MZ_LEVEL_FLAG(RedButton, isCounting, false);
//
// One reset (`ResetToStart`) then serves the game and every test, and the automation dump lists
// every flag by name.
#include <string>
#include <string_view>
#include <vector>

namespace mz {

enum class FlagGroup {
    // The flags through which a level's controller, draggable parts, launcher and menus steer each other.
    Level,
    // Whether an in-level pause menu holds the game paused.
    Pause,
    // Anything else kept for the whole run (tutorial gates).
    Other,
};

struct ProcessFlag {
    std::string_view name; // "Class.field"
    bool* value = nullptr;
    bool startValue = false;
    FlagGroup group = FlagGroup::Other;
};

class ProcessFlags {
public:
    // Adds a flag to the registry; used through the macros below, before main.
    struct Registration {
        Registration(std::string_view name, bool* value, bool startValue, FlagGroup group);
    };

    // Every flag, by name.
    static std::vector<ProcessFlag> All();
    static std::vector<ProcessFlag> Group(FlagGroup group);
    // Gives every flag its value at application start.
    static void ResetToStart();
    // The flag with this "Class.field" name, or null.
    static const ProcessFlag* Find(std::string_view name);
};

} // namespace mz

#define MZ_PROCESS_FLAG_IN(group, Class, field, start)                                                 \
    static inline bool field = start;                                                                  \
    static inline const ::mz::ProcessFlags::Registration field##Registration_ {#Class "." #field, &field, \
                                                                               start, group}
#define MZ_LEVEL_FLAG(Class, field, start) MZ_PROCESS_FLAG_IN(::mz::FlagGroup::Level, Class, field, start)
#define MZ_PAUSE_FLAG(Class, field, start) MZ_PROCESS_FLAG_IN(::mz::FlagGroup::Pause, Class, field, start)
#define MZ_PROCESS_FLAG(Class, field, start) MZ_PROCESS_FLAG_IN(::mz::FlagGroup::Other, Class, field, start)
