/*
 * Turns the program's arguments into a CommandLine record, or into an error text with no record.
 * The arguments are walked once from left to right; an option that takes a value moves the shared
 * index past it, and the small parsers refuse malformed numbers and sizes. The first bad argument
 * ends the walk, while clashes between actions are judged after it, since they depend on the whole
 * list. File and folder names are only gathered here, not opened.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace mz {
namespace {

// The whole text must be the number: "60" is accepted, while "60x" stops at the x, short of the
// end, and is refused. Empty text, a leading space or plus sign, and a value too large for int
// fail too. After a refusal such as "60x", out may already hold 60.
bool ParseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x, so "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
// height and is refused. Both sides must lie within 64 to 8192. A refused size may already have
// written w or h, which does no harm as the caller then returns no record.
bool ParseSize(const std::string& text, int& w, int& h) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) && w >= 64 && h >= 64 && w <= 8192 &&
           h <= 8192;
}

} // namespace

// The adjacent literals join into one string, so each line carries its own \n. The text is not
// derived from the parser: an option added or changed there must be edited here as well.
std::string CommandLine::Usage() {
    return "Usage:\n"
           "  mizzara [--headless] [--data-dir DIR] [--cache-dir DIR] [--scene NAME] [--script FILE]\n"
           "          [--trace FILE] [--size WxH] [--fps N] [--frame-times FILE]\n"
           "          [--renderer auto|card|software]\n"
           "  mizzara --list-scenes | --print-save | --print-settings | --help | --version\n"
           "  mizzara --check-level FILE...\n"
           "  mizzara --export-sounds DIR\n"
           "\n"
           "  --headless        no window and no sound device; every frame advances 1/fps s\n"
           "  --data-dir DIR    where the save file and the settings live\n"
           "  --cache-dir DIR   where screenshots for sharing are written\n"
           "  --scene NAME      start in this scene instead of \"MainMenu\"\n"
           "  --script FILE     run an automation script, then exit (see docs/automation.md)\n"
           "  --trace FILE      write the event trace as JSON Lines (- for standard output)\n"
           "  --frame-times FILE  write each frame's times (total, update, draw, present, in\n"
           "                    microseconds) as one tab-separated line a frame\n"
           "  --size WxH        screen size in pixels (default 540x960)\n"
           "  --fps N           frames per second of the headless clock (default 60)\n"
           "  --renderer WAY    draw the window on the graphics card or in software; auto (the\n"
           "                    default) draws in software on a machine without a graphics card\n"
           "  --list-scenes     print the scene list, one name per line\n"
           "  --print-save      print the save record as JSON\n"
           "  --print-settings  print the settings store as JSON\n"
           "  --check-level FILE...  check level files and replay their solutions headless; one line\n"
           "                    each (level, won or not, seconds left, stars); exit 1 when one fails\n"
           "  --export-sounds DIR  write the 27 built-in sounds as the game plays them (catalogue\n"
           "                    volume, one loop) as 16-bit WAV files DIR/NAME.wav\n";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    int actions = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value so that the loop does not read it again as an option. A missing
        // or empty value fails and leaves i alone; one that starts with dashes is taken as it
        // stands.
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            into = args[++i];
            return true;
        };
        // Counts every action option, even the same one given twice; the last one stays in the
        // record, and the count is judged after the loop.
        auto setAction = [&](CommandLine::Action act) {
            c.action = act;
            ++actions;
        };
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--data-dir" || a == "--cache-dir" || a == "--scene" || a == "--script" || a == "--trace") {
            // A reference to the chosen field lets five options share one value check; if an
            // option is repeated, its later value replaces the earlier one.
            std::string& into = a == "--data-dir"    ? c.dataDir
                                : a == "--cache-dir" ? c.cacheDir
                                : a == "--scene"     ? c.scene
                                : a == "--script"    ? c.script
                                                     : c.trace;
            if (!value(into)) return {std::nullopt, a + " needs a value"};
        } else if (a == "--frame-times") {
            if (!value(c.frameTimes)) return {std::nullopt, "--frame-times needs a file"};
        } else if (a == "--size") {
            std::string text;
            if (!value(text) || !ParseSize(text, c.width, c.height)) return {std::nullopt, "--size needs WxH, e.g. 540x960"};
        } else if (a == "--renderer") {
            std::string text;
            if (!value(text) || !ParseWindowDrawing(text, c.drawing)) return {std::nullopt, "--renderer needs auto, card or software"};
        } else if (a == "--fps") {
            std::string text;
            // The lower bound matters beyond this check: the application divides 1.0 by fps to get
            // its frame step.
            if (!value(text) || !ParseInt(text, c.fps) || c.fps < 1 || c.fps > 1000)
                return {std::nullopt, "--fps needs a whole number from 1 to 1000"};
        } else if (a == "--list-scenes") {
            setAction(CommandLine::Action::ListScenes);
        } else if (a == "--print-save") {
            setAction(CommandLine::Action::PrintSave);
        } else if (a == "--print-settings") {
            setAction(CommandLine::Action::PrintSettings);
        } else if (a == "--check-level") {
            // Takes arguments up to the next one that starts with two dashes, so "a.tmj b.tmj
            // --headless" yields two files and leaves --headless to the outer loop.
            setAction(CommandLine::Action::CheckLevel);
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) c.levelFiles.push_back(args[++i]);
            if (c.levelFiles.empty()) return {std::nullopt, "--check-level needs at least one level file"};
        } else if (a == "--export-sounds") {
            setAction(CommandLine::Action::ExportSounds);
            if (!value(c.exportDir)) return {std::nullopt, "--export-sounds needs a folder"};
        } else if (a == "--help" || a == "-h") {
            setAction(CommandLine::Action::Help);
        } else if (a == "--version") {
            setAction(CommandLine::Action::Version);
        } else {
            return {std::nullopt, "unknown option '" + a + "'"};
        }
    }
    // Only --check-level fills levelFiles, so a non-empty list tells that it is part of the clash;
    // this test must come before the general one to give its own message.
    if (actions > 1 && !c.levelFiles.empty()) return {std::nullopt, "--check-level goes alone, without --list-scenes, --print-save, --print-settings, --help, --version"};
    if (actions > 1) return {std::nullopt, "choose one of --list-scenes, --print-save, --print-settings, --help, --version"};
    return {c, ""};
}

} // namespace mz
