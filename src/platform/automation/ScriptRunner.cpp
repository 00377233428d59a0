#include "platform/automation/ScriptRunner.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/automation/Dump.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace mz {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool ParseNumbers(const std::vector<std::string>& words, std::size_t count, std::vector<double>& out) {
    if (words.size() != count + 1) return false;
    out.clear();
    for (std::size_t i = 1; i < words.size(); ++i) {
        try {
            std::size_t used = 0;
            double v = std::stod(words[i], &used);
            if (used != words[i].size() || !std::isfinite(v)) return false;
            out.push_back(v);
        } catch (...) {
            return false;
        }
    }
    return true;
}

std::string Rest(const std::string& line, const std::string& command) {
    std::size_t at = line.find(command);
    std::string rest = line.substr(at + command.size());
    std::size_t b = rest.find_first_not_of(" \t");
    std::size_t e = rest.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : rest.substr(b, e - b + 1);
}

} // namespace

ScriptRunner::ScriptRunner(Engine& e, int framesPerSecond, Hooks h) : engine(e), fps(framesPerSecond), hooks(std::move(h)) {}

void ScriptRunner::Frames(int count) {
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
    int steps = std::max(1, static_cast<int>(std::lround(seconds * fps)));
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        Move(from + (to - from) * t);
    }
    Release();
}

Vec2 ScriptRunner::WorldToScreen(Vec2 world) {
    Camera* cam = Camera::Main();
    return cam ? cam->WorldToScreenPoint(world) : world;
}

std::optional<Vec2> ScriptRunner::FindClickTarget(Engine& engine, const std::string& name) {
    std::optional<Vec2> byObjectName;
    for (GameObject* o : engine.Objects()) {
        if (o->destroyRequested || !o->ActiveInHierarchy()) continue;
        nlohmann::json j = Dump::Object(*o);
        if (!j.contains("screenRect") || !j["screenRect"].is_array() || j["screenRect"].size() != 4) continue;
        if (j.contains("interactable") && !j["interactable"].get<bool>()) continue;
        if (!j.contains("handler") && !j.contains("interactable")) continue; // not a control
        const auto& r = j["screenRect"];
        Vec2 centre{r[0].get<float>() + r[2].get<float>() * 0.5f, r[1].get<float>() + r[3].get<float>() * 0.5f};
        if (j.contains("handler") && j["handler"].is_string() && j["handler"].get<std::string>() == name) return centre;
        if (!byObjectName && o->name == name) byObjectName = centre;
    }
    return byObjectName;
}

std::optional<ScriptError> ScriptRunner::RunLine(const std::string& rawLine, int number) {
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w = Words(line);
    if (w.empty() || w[0][0] == '#') return std::nullopt;
    const std::string& cmd = w[0];
    std::vector<double> n;
    auto bad = [&](const std::string& why) { return ScriptError{number, why + ": " + line}; };
    auto point = [&](std::size_t i, bool world) {
        Vec2 p{static_cast<float>(n[i]), static_cast<float>(n[i + 1])};
        return world ? WorldToScreen(p) : p;
    };

    if (cmd == "wait") {
        if (!ParseNumbers(w, 1, n) || n[0] < 0) return bad("wait takes seconds");
        Frames(static_cast<int>(std::lround(n[0] * fps)));
    } else if (cmd == "frames") {
        if (!ParseNumbers(w, 1, n) || n[0] < 0) return bad("frames takes a count");
        Frames(static_cast<int>(n[0]));
    } else if (cmd == "tap" || cmd == "tapw") {
        if (!ParseNumbers(w, 2, n)) return bad(cmd + " takes X Y");
        Press(point(0, cmd == "tapw"));
        Release();
    } else if (cmd == "press" || cmd == "pressw") {
        if (!ParseNumbers(w, 2, n)) return bad(cmd + " takes X Y");
        Press(point(0, cmd == "pressw"));
    } else if (cmd == "move" || cmd == "movew") {
        if (!ParseNumbers(w, 2, n)) return bad(cmd + " takes X Y");
        Move(point(0, cmd == "movew"));
    } else if (cmd == "release") {
        if (w.size() != 1) return bad("release takes nothing");
        Release();
    } else if (cmd == "drag" || cmd == "dragw") {
        if (!ParseNumbers(w, 5, n) || n[4] < 0) return bad(cmd + " takes X1 Y1 X2 Y2 S");
        bool world = cmd == "dragw";
        Vec2 from = point(0, world);
        Vec2 to = point(2, world);
        Drag(from, to, n[4]);
    } else if (cmd == "click") {
        if (w.size() != 2) return bad("click takes a name");
        std::optional<Vec2> at = FindClickTarget(engine, w[1]);
        if (!at) return ScriptError{number, "click: no visible, interactable control named or bound to '" + w[1] + "'"};
        Press(*at);
        Release();
    } else if (cmd == "key") {
        if (w.size() != 2 || w[1] != "back") return bad("key takes 'back'");
        Input::FeedBackKey();
        Frames(1);
    } else if (cmd == "screenshot") {
        std::string path = Rest(line, "screenshot");
        if (path.empty()) return bad("screenshot takes a path");
        if (!hooks.screenshot || !hooks.screenshot(path)) return ScriptError{number, "screenshot could not be written: " + path};
    } else if (cmd == "dump") {
        std::string path = Rest(line, "dump");
        if (path.empty()) return bad("dump takes a path");
        if (!Dump::Write(engine, path)) return ScriptError{number, "dump could not be written: " + path};
    } else if (cmd == "quit") {
        quitSeen = true;
        engine.Quit();
    } else {
        return ScriptError{number, "unknown command '" + cmd + "'"};
    }
    return std::nullopt;
}

std::optional<ScriptError> ScriptRunner::Run(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto err = RunLine(lines[i], static_cast<int>(i) + 1)) return err;
        if (quitSeen || engine.QuitRequested()) break;
    }
    return std::nullopt;
}

std::optional<ScriptError> ScriptRunner::RunFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return ScriptError{0, "cannot read the script " + path};
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return Run(lines);
}

} // namespace mz
