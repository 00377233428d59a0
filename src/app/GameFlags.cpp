/*
 * Builds a JSON object that maps each registered flag's name to its value at call time.
 */
#include "app/GameFlags.h"

#include <string>

#include "platform/core/ProcessFlags.h"

namespace mz {

nlohmann::json GameFlags::Json() {
    nlohmann::json flags = nlohmann::json::object();
    for (const ProcessFlag& flag : ProcessFlags::All()) flags[std::string(flag.name)] = *flag.value;
    return flags;
}

} // namespace mz
