/*
 * Picks the folder for data files by trying an override, then an installed folder, then the
 * build's own. Choose works from its arguments and a look at the disk; Root feeds it the real
 * environment.
 */
#include "platform/storage/AssetFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace mz {
namespace {

// A lone "/" is kept, since stripping it would leave an empty path.
std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

} // namespace

std::string AssetFolder::Choose(const char* variable, const std::string& executableFolder, const std::string& buildFolder) {
    // The override is not checked for existence: a wrong folder is returned as given, not skipped
    // for the next choice.
    if (variable && *variable) return WithoutTrailingSlash(variable);
    if (!executableFolder.empty()) {
        const std::filesystem::path installed =
            (std::filesystem::path(executableFolder) / installedFolder).lexically_normal();
        // With an error code a failed look does not throw; it counts as no installed folder.
        std::error_code ec;
        if (std::filesystem::is_directory(installed, ec)) return WithoutTrailingSlash(installed.string());
    }
    return WithoutTrailingSlash(buildFolder);
}

std::string AssetFolder::ExecutableFolder() {
    static const std::string folder = [] {
        // SDL reads /proc/self/exe on Linux and asks the system elsewhere; it needs no SDL_Init.
        char* base = SDL_GetBasePath();
        if (!base) return std::string();
        std::string found = WithoutTrailingSlash(base);
        SDL_free(base);
        return found;
    }();
    return folder;
}

std::string AssetFolder::Root() {
    return Choose(std::getenv("MIZZARA_ASSETS"), ExecutableFolder(), MIZZARA_ASSET_DIR);
}

} // namespace mz
