#pragma once
// The running game: sets up folders, settings, sound, the window or the off-screen renderer and the
// scene list from the command line, then runs frames until the game quits or the script ends.
#include <memory>

#include "app/CommandLine.h"

namespace mz {

class Application {
public:
    explicit Application(CommandLine options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The process exit code: 0, 1 for a start-up failure, 2 for a bad script line.
    int Run();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace mz
