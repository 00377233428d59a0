// ep3-solve: proves episode-3 level files by playing them headless through the real game.
//
//   ep3-solve [--write] [--sweep] [--order R1,R2,...] [--starts A:B:STEP] [--gaps A:B:STEP] [--max-cuts N] FILE...
//
// For each file it searches which ropes to cut, in which order and when, prints the winning
// script, and checks that every forgiving variant (one point moved 3 px in any of the 8
// directions, one action 1 or 2 frames earlier or later) still wins with three stars. With
// --write it stores the script in the file's `solution` and the time budget it earns in
// `timeBudget`. --sweep only checks the file's own solution and all its variants, and measures the
// largest shifts that still win. --order searches only that order of ropes; --starts (frames after
// "GO!" of the first swipe), --gaps (frames between swipes) and --max-cuts widen or narrow the
// search; --cuts prints each rope's swipe. Exits 1 when a file cannot be read or proved.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ep3/Ep3Solver.h"
#include "levels/format/LevelMap.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/SceneList.h"

using namespace mz;

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += (s.empty() ? "" : "\n") + l;
    return s;
}

void WriteProperties(const std::string& path, const std::string& solution, int budget) {
    nlohmann::json doc;
    {
        std::ifstream in(path);
        in >> doc;
    }
    for (auto& p : doc["properties"]) {
        if (p["name"] == "solution") p["value"] = solution;
        if (p["name"] == "timeBudget") p["value"] = budget;
    }
    std::ofstream out(path);
    out << doc.dump(1) << "\n";
}

// The largest shift of each kind (tried in steps) under which every variant still wins.
void Measure(Engine& engine, const std::string& path, const std::vector<std::string>& lines, float* pixels, int* frames) {
    *pixels = 0.0f;
    for (float px = 3.0f; px <= 30.0f; px += 3.0f) {
        if (ep3::LostVariants(engine, path, lines, px, 0, true) != 0) break;
        *pixels = px;
    }
    *frames = 0;
    for (int f = 1; f <= 20; ++f) {
        std::vector<ep3::Variant> all = ep3::ForgivingVariants(lines, 0.0f, f);
        bool ok = true;
        for (const ep3::Variant& v : all) {
            if (v.what.find("frames") == std::string::npos) continue;
            if (v.what.find(" " + std::to_string(f) + " frames") == std::string::npos) continue;
            const LevelCheck c = ep3::Play(engine, path, v.lines);
            if (!(c.Passed() && c.outcome.stars == 3)) {
                ok = false;
                break;
            }
        }
        if (!ok) break;
        *frames = f;
    }
}

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == by) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// "A:B:STEP" (A to B in steps) or "A,B,C".
std::vector<int> Range(const std::string& text) {
    std::vector<int> values;
    const std::vector<std::string> bounds = Split(text, ':');
    if (bounds.size() == 3) {
        const int step = std::max(1, std::stoi(bounds[2]));
        for (int v = std::stoi(bounds[0]); v <= std::stoi(bounds[1]); v += step) values.push_back(v);
        return values;
    }
    for (const std::string& v : Split(text, ',')) values.push_back(std::stoi(v));
    return values;
}

} // namespace

int main(int argc, char** argv) {
    bool write = false;
    bool sweep = false;
    ep3::SearchOptions options;
    bool cutsOnly = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--write") write = true;
        else if (a == "--sweep") sweep = true;
        else if (a == "--cuts") cutsOnly = true;
        else if ((a == "--order" || a == "--starts" || a == "--gaps" || a == "--max-cuts") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--max-cuts") options.maxCuts = std::stoi(v);
            else if (a == "--order") options.order = Split(v, ',');
            else (a == "--starts" ? options.starts : options.gaps) = Range(v);
        } else files.push_back(a);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: ep3-solve [--write] [--sweep] FILE...\n");
        return 2;
    }
    Log::SetEcho(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("ep3-solve-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    Files::SetDataPath(data.string());
    Settings::Load();
    Settings::SetString("Music", "on");
    Settings::SetString("Sound", "on");
    AudioBackend::Install(std::make_unique<NullAudioBackend>());
    Screen::width = 540;
    Screen::height = 960;
    int failures = 0;
    {
        Engine engine;
        engine.SetSceneList(GameSceneList());
        for (const std::string& path : files) {
            const std::string name = std::filesystem::path(path).filename().string();
            std::vector<std::string> lines;
            if (cutsOnly) {
                for (const ep3::RopeCut& c : ep3::RopeCuts(path))
                    std::printf("%s: %s drag %.0f %.0f %.0f %.0f 0.1\n", name.c_str(), c.rope.c_str(), c.swipe.x1, c.swipe.y1, c.swipe.x2, c.swipe.y2);
                continue;
            }
            if (sweep) {
                lines = LevelMap::Load(path).SolutionLines();
            } else {
                std::printf("%s: searching\n", name.c_str());
                std::fflush(stdout);
                ep3::Proof proof = ep3::Solve(engine, path, true, options);
                if (!proof.check.error.empty()) {
                    std::printf("%s: %s\n", name.c_str(), proof.check.error.c_str());
                    ++failures;
                    continue;
                }
                if (!proof.loseWithoutInput) std::printf("%s: WON WITHOUT INPUT\n", name.c_str());
                if (!proof.found || proof.timeBudget == 0) {
                    std::printf("%s: no forgiving solution found\n", name.c_str());
                    ++failures;
                    continue;
                }
                lines = proof.solution;
                if (write) WriteProperties(path, Join(lines), proof.timeBudget);
                std::printf("%s: %d cuts, budget %d s\n%s\n", name.c_str(), proof.cuts, proof.timeBudget, Join(lines).c_str());
                if (!write) continue;
            }
            const LevelCheck check = ep3::Play(engine, path, lines);
            std::string first;
            int tried = 0;
            const int lost = ep3::LostVariants(engine, path, lines, 3.0f, 2, false, &first, &tried);
            float px = 0.0f;
            int fr = 0;
            Measure(engine, path, lines, &px, &fr);
            const LevelCheck idle = ep3::Play(engine, path, {"frames 3000"});
            std::printf("%s | %s | variants %d, lost %d%s | largest shift: %.0f px, %d frames | without input: %s\n", name.c_str(),
                        check.Summary().c_str(), tried, lost, lost ? (" (" + first + ")").c_str() : "", px, fr,
                        idle.outcome.won ? "WON" : "lost");
            std::fflush(stdout);
            if (!(check.Passed() && check.outcome.stars == 3) || lost != 0 || idle.outcome.won) ++failures;
        }
    }
    AudioBackend::Install(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return failures == 0 ? 0 : 1;
}
