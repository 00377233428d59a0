#pragma once
// Every process-wide flag of the game by its "Class.field" name, for the automation dump: the
// twelve level flags, the paused flags of the pause menus and the tutorials' gate flags.
#include <nlohmann/json.hpp>

namespace mz {

class GameFlags {
public:
    static nlohmann::json Json();
};

} // namespace mz
