#pragma once
// The executable's flags:
//   mizzara [--headless] [--data-dir DIR] [--cache-dir DIR] [--scene NAME] [--script FILE]
//           [--trace FILE] [--size WxH] [--fps N] [--frame-times FILE] [--renderer auto|card|software]
//   mizzara --list-scenes | --print-save | --print-settings | --help | --version
//   mizzara --check-level FILE...
//   mizzara --export-sounds DIR
#include <optional>
#include <string>
#include <vector>

#include "platform/render/WindowDrawing.h"

namespace mz {

struct CommandLine {
    enum class Action { Run, ListScenes, PrintSave, PrintSettings, Help, Version, CheckLevel, ExportSounds };
    Action action = Action::Run;
    bool headless = false;
    std::string dataDir;
    std::string cacheDir;
    std::string scene;
    std::string script;
    std::string trace;
    // One line of timings a frame (see FrameTimeLog).
    std::string frameTimes;
    int width = 540;  // pixels
    int height = 960; // pixels
    int fps = 60;     // frames per second of the headless clock
    // How the window draws: on the graphics card or in software (auto: software without a card).
    WindowDrawing drawing = WindowDrawing::Auto;
    // The level files of --check-level.
    std::vector<std::string> levelFiles;
    // The folder of --export-sounds.
    std::string exportDir;

    static std::string Usage();
};

// The parsed flags, or the message that says what is wrong.
struct CommandLineResult {
    std::optional<CommandLine> options;
    std::string error;
};
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

} // namespace mz
