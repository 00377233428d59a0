#include "app/GameFlags.h"

#include <string>

#include "core/LevelFlags.h"
#include "ui/level/PauseMenu.h"

namespace mz {

nlohmann::json GameFlags::Json() {
    nlohmann::json flags = nlohmann::json::object();
    for (const LevelFlag& flag : LevelFlags::All()) flags[std::string(flag.name)] = *flag.value;
    flags["PauseMenuUI.GameIsPaused"] = PauseMenuUI::GameIsPaused;
    flags["EP2PauseMenuUI.GameIsPaused"] = EP2PauseMenuUI::GameIsPaused;
    flags["EP3PauseMenuUI.GameIsPaused"] = EP3PauseMenuUI::GameIsPaused;
    return flags;
}

} // namespace mz
