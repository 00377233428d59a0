/*
 * Plays an automation script against the engine by feeding it pointer and key input and running
 * frames through a hook. RunFile reads the lines and Run takes them in order through RunLine and
 * Execute, stopping at the first error. Each piece of input is followed by a frame, unless a quit
 * was requested, so the game can react before the next one arrives. The last pointer position is
 * kept between commands, because a release names none of its own.
 */
#include "platform/automation/ScriptRunner.h"

#include <cmath>
#include <sstream>

#include "platform/automation/Dump.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/storage/Files.h"

namespace mz {

ScriptRunner::ScriptRunner(Engine& e, int framesPerSecond, Hooks h) : engine(e), fps(framesPerSecond), hooks(std::move(h)) {}

void ScriptRunner::Frames(int count) {
    // Quitting is tested before each frame, so a long wait ends early once the game asks to close.
    // A count of zero runs nothing.
    for (int i = 0; i < count && !engine.QuitRequested(); ++i) hooks.runFrame();
}

void ScriptRunner::Press(Vec2 screen) {
    pointer = screen;
    Input::FeedPointerDown(screen);
    Frames(1);
}

void ScriptRunner::Move(Vec2 screen) {
    pointer = screen;
    Input::FeedPointerMove(screen);
    Frames(1);
}

void ScriptRunner::Release() {
    Input::FeedPointerUp(pointer);
    Frames(1);
}

void ScriptRunner::Drag(Vec2 from, Vec2 to, double seconds) {
    Press(from);
    // Half a second at 60 frames per second gives 30 moves. A drag of 0 seconds still gets one,
    // without which the pointer would be released where it was pressed.
    int steps = std::max(1, static_cast<int>(std::lround(seconds * fps)));
    // Counting starts at 1 because Press has already placed the pointer at the start; on the last
    // step t is exactly 1, the far end.
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        Move(from + (to - from) * t);
    }
    Release();
}

Vec2 ScriptRunner::WorldToScreen(Vec2 world) {
    Camera* cam = Camera::Main();
    // With no main camera the world position is used unchanged as a screen position.
    return cam ? cam->WorldToScreenPoint(world) : world;
}

// A control whose handler has this name wins at once, wherever it comes in the list. A match by
// object name is only remembered, the first one found, and returned when no handler matched.
std::optional<Vec2> ScriptRunner::FindClickTarget(Engine& engine, const std::string& name) {
    std::optional<Vec2> byObjectName;
    for (GameObject* o : engine.Objects()) {
        if (o->destroyRequested || !o->ActiveInHierarchy()) continue;
        nlohmann::json j = Dump::Object(*o);
        // The components' dump entries decide what can be clicked. The four-element check has to
        // come before the rectangle is indexed below.
        if (!j.contains("screenRect") || !j["screenRect"].is_array() || j["screenRect"].size() != 4) continue;
        if (j.contains("interactable") && !j["interactable"].get<bool>()) continue;
        if (!j.contains("handler") && !j.contains("interactable")) continue; // not a control
        const auto& r = j["screenRect"];
        // The rectangle holds a corner followed by width and height: {100, 40, 80, 20} has its
        // centre at (140, 50).
        Vec2 centre{r[0].get<float>() + r[2].get<float>() * 0.5f, r[1].get<float>() + r[3].get<float>() * 0.5f};
        if (j.contains("handler") && j["handler"].is_string() && j["handler"].get<std::string>() == name) return centre;
        if (!byObjectName && o->name == name) byObjectName = centre;
    }
    return byObjectName;
}

std::optional<ScriptError> ScriptRunner::RunLine(const std::string& line, int number) {
    ScriptCommand::Parsed parsed = ScriptCommand::Parse(line, number);
    if (auto* error = std::get_if<ScriptError>(&parsed)) return *error;
    return Execute(std::get<ScriptCommand>(parsed), number);
}

// Relies on the checks made by Parse: numbers are indexed without a size test, so a command built
// another way must carry as many as its kind needs.
std::optional<ScriptError> ScriptRunner::Execute(const ScriptCommand& c, int number) {
    const std::vector<double>& n = c.numbers;
    auto point = [&](std::size_t i) {
        Vec2 p{static_cast<float>(n[i]), static_cast<float>(n[i + 1])};
        return c.world ? WorldToScreen(p) : p;
    };
    switch (c.kind) {
    case ScriptCommand::Kind::Nothing: break;
    // Time is counted in frames, not read from a clock: 1.5 seconds at 60 frames per second runs
    // 90.
    case ScriptCommand::Kind::Wait: Frames(static_cast<int>(std::lround(n[0] * fps))); break;
    case ScriptCommand::Kind::Frames: Frames(static_cast<int>(n[0])); break;
    case ScriptCommand::Kind::Tap:
        Press(point(0));
        Release();
        break;
    case ScriptCommand::Kind::Press: Press(point(0)); break;
    case ScriptCommand::Kind::Move: Move(point(0)); break;
    case ScriptCommand::Kind::Release: Release(); break;
    // Both ends are converted to screen positions before the first frame runs, so a camera that
    // moves during the drag does not shift its path.
    case ScriptCommand::Kind::Drag: Drag(point(0), point(2), n[4]); break;
    case ScriptCommand::Kind::Click: {
        std::optional<Vec2> at = FindClickTarget(engine, c.text);
        if (!at) return ScriptError{number, "click: no visible, interactable control named or bound to '" + c.text + "'"};
        Press(*at);
        Release();
        break;
    }
    case ScriptCommand::Kind::KeyBack:
        Input::FeedBackKey();
        Frames(1);
        break;
    case ScriptCommand::Kind::Scene:
        // The scene opens at the end of the next frame, as any scene change the game makes.
        engine.LoadScene(c.text);
        // A pending load is the sign that the name was accepted. It must be read before the frame
        // below, which carries the load out.
        if (!engine.LoadPending()) return ScriptError{number, "scene: '" + c.text + "' is not a scene that can be opened"};
        Frames(1);
        break;
    case ScriptCommand::Kind::Screenshot:
        if (!hooks.screenshot || !hooks.screenshot(c.text)) return ScriptError{number, "screenshot could not be written: " + c.text};
        break;
    case ScriptCommand::Kind::Dump:
        if (!Dump::Write(engine, c.text)) return ScriptError{number, "dump could not be written: " + c.text};
        break;
    case ScriptCommand::Kind::Quit:
        quitSeen = true;
        engine.Quit();
        break;
    }
    return std::nullopt;
}

std::optional<ScriptError> ScriptRunner::Run(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto err = RunLine(lines[i], static_cast<int>(i) + 1)) return err;
        // Lines after a quit are not even parsed, so mistakes in them go unreported. A quit
        // requested by the game itself also ends the script without an error.
        if (quitSeen || engine.QuitRequested()) break;
    }
    return std::nullopt;
}

std::optional<ScriptError> ScriptRunner::ReadFile(const std::string& path, std::vector<std::string>& lines) {
    const FileRead file = Files::Read(path, maxFileBytes);
    if (!file.Ok()) return ScriptError{0, "the script " + path + " " + file.Describe()};
    lines.clear();
    std::istringstream in(file.bytes);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return std::nullopt;
}

std::optional<ScriptError> ScriptRunner::RunFile(const std::string& path) {
    std::vector<std::string> lines;
    if (auto error = ReadFile(path, lines)) return error;
    return Run(lines);
}

} // namespace mz
