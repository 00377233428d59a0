#pragma once
// Every process-wide flag of the game by its "Class.field" name, for the automation dump: the
// level flags, the paused flags of the pause menus and any other flag kept for the whole run.
#include <nlohmann/json.hpp>

namespace mz {

class GameFlags {
public:
    static nlohmann::json Json();
};

} // namespace mz
