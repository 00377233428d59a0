#pragma once
// Runs an automation script: one command a line, driving the game exactly as a player would
// (pointer presses in screen pixels or world units, the back key, waits) and taking screenshots
// and dumps. Blank lines and lines starting with '#' are skipped.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/ScriptCommand.h"
#include "platform/core/Math.h"

namespace mz {

class Engine;

class ScriptRunner {
public:
    struct Hooks {
        std::function<void()> runFrame;                         // one frame of 1/fps s
        std::function<bool(const std::string& path)> screenshot; // PNG of the last drawn frame
    };

    ScriptRunner(Engine& engine, int fps, Hooks hooks);

    // Runs every line; stops early at `quit` or when the game quits. Returns the error, if any.
    std::optional<ScriptError> Run(const std::vector<std::string>& lines);
    std::optional<ScriptError> RunFile(const std::string& path);
    // A script file's lines: only a readable regular file of at most maxFileBytes is read.
    static std::optional<ScriptError> ReadFile(const std::string& path, std::vector<std::string>& lines);
    static constexpr std::size_t maxFileBytes = 1024 * 1024;
    // Runs one line (numbered for error messages).
    std::optional<ScriptError> RunLine(const std::string& line, int number);
    // Runs one command already read (numbered for error messages).
    std::optional<ScriptError> Execute(const ScriptCommand& command, int number);
    bool QuitSeen() const { return quitSeen; }

    // Where `click NAME` taps: the centre of the visible, interactable control bound to handler NAME,
    // else of the visible, interactable control whose object is named NAME.
    static std::optional<Vec2> FindClickTarget(Engine& engine, const std::string& name);

private:
    void Frames(int count);
    void Press(Vec2 screen);
    void Move(Vec2 screen);
    void Release();
    void Drag(Vec2 from, Vec2 to, double seconds);
    static Vec2 WorldToScreen(Vec2 world);

    Engine& engine;
    int fps = 60;
    Hooks hooks;
    Vec2 pointer{};
    bool quitSeen = false;
};

} // namespace mz
