#pragma once
// Where the game's data files (art, levels, sound recordings) are read from. The first that holds:
//   1. the folder named by the environment variable MIZZARA_ASSETS, when it is set and not empty
//      (a test's own files, a game unpacked by hand);
//   2. share/mizzara beside the executable's folder, where an installed game keeps them
//      (/usr/bin/mizzara reads /usr/share/mizzara, /opt/x/bin/mizzara reads /opt/x/share/mizzara);
//   3. the assets folder of the source tree the game was built from.
#include <string>

namespace mz {

class AssetFolder {
public:
    // The folder, without a trailing slash. The variable is read on every call; the executable's
    // folder is looked up once.
    static std::string Root();
    // The rule above with its inputs given: the variable's value (null when unset), the folder
    // of the executable (empty when unknown) and the source tree's assets folder.
    static std::string Choose(const char* variable, const std::string& executableFolder, const std::string& buildFolder);
    // The folder of the running executable with links resolved, or empty when the system does not say.
    static std::string ExecutableFolder();

    // The installed data folder, relative to the executable's folder.
    static constexpr const char* installedFolder = "../share/mizzara";
};

} // namespace mz
