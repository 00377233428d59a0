// Mizzara: the executable. Parses the flags and hands over to the application.
#include <iostream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/PrintRecords.h"
#include "core/SoundExport.h"
#include "platform/core/Log.h"
#include "scenes/levels/LevelReplay.h"
#include "platform/storage/Files.h"
#include "scenes/SceneList.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps its parsed configuration for the life of the process (freed only by FcFini);
// the sanitizer build must not report it as a leak, or every run of the game would end in one.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    mz::CommandLineResult parsed = mz::ParseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "mizzara: " << parsed.error << "\n\n" << mz::CommandLine::Usage();
        return 2;
    }
    const mz::CommandLine& options = *parsed.options;
    switch (options.action) {
    case mz::CommandLine::Action::Help:
        std::cout << mz::CommandLine::Usage();
        return 0;
    case mz::CommandLine::Action::Version:
        std::cout << "mizzara " << MIZZARA_VERSION << "\n";
        return 0;
    case mz::CommandLine::Action::ListScenes:
        for (const std::string& name : mz::GameSceneNames()) std::cout << name << "\n";
        return 0;
    case mz::CommandLine::Action::PrintSave:
    case mz::CommandLine::Action::PrintSettings:
        if (!options.dataDir.empty() && !mz::Files::SetDataPath(options.dataDir)) {
            std::cerr << "mizzara: cannot use the data folder " << options.dataDir << "\n";
            return 1;
        }
        return options.action == mz::CommandLine::Action::PrintSave ? mz::PrintSave(std::cout) : mz::PrintSettings(std::cout);
    case mz::CommandLine::Action::CheckLevel: {
        // The replays' own log lines would drown the report; what concerns a file is in its line.
        mz::Log::SetEcho(false);
        int failures = 0;
        for (const std::string& path : options.levelFiles) {
            const mz::LevelCheck check = mz::LevelReplay::RunAlone(path);
            for (const std::string& warning : check.warnings) std::cout << "warning: " << warning << "\n";
            std::cout << check.Summary() << "\n";
            if (!check.Passed()) ++failures;
        }
        return failures == 0 ? 0 : 1;
    }
    case mz::CommandLine::Action::ExportSounds:
        return mz::SoundExport::WriteAll(options.exportDir, std::cout);
    case mz::CommandLine::Action::Run:
        break;
    }
    mz::Application app(options);
    return app.Run();
}
