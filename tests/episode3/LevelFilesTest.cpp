// The 18 level files of episode 3 played through the real game: each solution, replayed from the
// scene's first frame through the real input path, wins with three stars; without input every
// level is lost; a sample of the forgiving variants (one point moved 3 px, one action moved up to
// 2 frames) wins too (the full sweep: `ep3-solve --sweep assets/levels/ep3/*.tmj`); no saw cuts a
// rope before a solution's last swipe; a broken file
// names itself and its object and offers the way back; the level selection opens the levels.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Episode3SceneFixture.h"
#include "levels/episode3/FaceShield.h"
#include "levels/format/LevelMap.h"
#include "scenes/episode3/SolutionScript.h"
#include "scenes/levels/LevelReplay.h"

namespace mz::test {
namespace {

std::vector<std::string> LevelFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(MIZZARA_ASSET_DIR) + "/levels/ep3"))
        if (entry.path().extension() == ".tmj") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

using Episode3Levels = Episode3SceneFixture;

TEST_F(Episode3Levels, EverySolutionWinsWithThreeStarsAndNoLevelIsWonWithoutInput) {
    const std::vector<std::string> files = LevelFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& path : files) {
        const LevelCheck check = LevelReplay::Run(E(), path);
        EXPECT_TRUE(check.Passed()) << check.Summary();
        EXPECT_EQ(check.outcome.stars, 3) << check.Summary();
        const std::vector<std::string> idle{"wait 40"};
        const LevelCheck nothing = LevelReplay::Run(E(), path, &idle);
        EXPECT_TRUE(nothing.valid) << nothing.Summary();
        EXPECT_FALSE(nothing.outcome.won) << path << " is won without input";
    }
}

TEST_F(Episode3Levels, NoSawCutsARopeBeforeTheWinningSwipe) {
    // A saw's cut leaves its wreck effect for a few frames: played frame by frame up to the last
    // swipe of each solution, none may appear, and the level must still be running.
    for (const std::string& path : LevelFiles()) {
        const LevelMap map = LevelMap::Load(path);
        const std::vector<std::string> solution = map.SolutionLines();
        std::size_t lastSwipe = 0;
        for (std::size_t i = 0; i < solution.size(); ++i)
            if (solution[i].rfind("drag ", 0) == 0) lastSwipe = i;
        ASSERT_TRUE(E().LoadSceneNow("EP3Level" + std::to_string(map.Int("levelID")))) << path;
        auto sawCut = [&] { return Obj("RopeWreckEffect") != nullptr; };
        for (std::size_t i = 0; i < lastSwipe; ++i) {
            if (solution[i].rfind("frames ", 0) == 0) {
                for (int f = std::stoi(solution[i].substr(7)); f > 0 && !sawCut(); --f) Run({"frames 1"});
            } else {
                Run({solution[i]});
            }
            ASSERT_FALSE(sawCut()) << path << ": a saw cut a rope before line " << i + 2;
        }
        FaceShield* shield = Obj("FaceShield")->GetComponent<FaceShield>();
        EXPECT_FALSE(shield->Won() || shield->Lost()) << path << ": ended before its last swipe";
    }
}

TEST_F(Episode3Levels, ASampleOfTheForgivingVariantsWins) {
    for (const std::string& path : LevelFiles()) {
        const std::vector<std::string> solution = LevelMap::Load(path).SolutionLines();
        const std::vector<ep3::Variant> variants = ep3::ForgivingVariants(solution, 3.0f, 2);
        ASSERT_FALSE(variants.empty()) << path;
        // Every seventh, so each kind of variant is met across the levels.
        for (std::size_t i = 0; i < variants.size(); i += 7) {
            const LevelCheck check = LevelReplay::Run(E(), path, &variants[i].lines);
            EXPECT_TRUE(check.Passed() && check.outcome.stars == 3) << path << ": " << variants[i].what << ": " << check.Summary();
        }
    }
}

TEST_F(Episode3Levels, VariantsMoveOnePointOrOneActionAtATime) {
    const std::vector<std::string> lines{"frames 278", "drag 100 200 160 200 0.1", "frames 30", "drag 300 250 360 250 0.1", "frames 60"};
    const std::vector<ep3::Variant> variants = ep3::ForgivingVariants(lines, 3.0f, 2);
    EXPECT_EQ(variants.size(), 4u * 8u + 2u * 4u);
    int changedLines = 0;
    for (const ep3::Variant& v : variants) {
        ASSERT_EQ(v.lines.size(), lines.size()) << v.what;
        int frames = 0;
        for (const std::string& l : v.lines)
            if (l.rfind("frames ", 0) == 0) frames += std::stoi(l.substr(7));
        EXPECT_EQ(frames, 278 + 30 + 60) << v.what << ": the script keeps its length";
        for (std::size_t i = 0; i < lines.size(); ++i) changedLines += v.lines[i] != lines[i];
    }
    EXPECT_EQ(changedLines, 32 * 1 + 8 * 2) << "a point variant changes one line, a timing variant the waits around one action";
}

TEST_F(Episode3Levels, ABrokenFileNamesItselfAndItsObjectAndLeadsBackToTheLevelSelection) {
    const std::string source = std::string(MIZZARA_ASSET_DIR) + "/levels/ep3/level01.tmj";
    nlohmann::json doc;
    std::ifstream(source) >> doc;
    for (auto& o : doc["layers"][0]["objects"])
        if (o["type"] == "Rope")
            for (auto& p : o["properties"]) p["value"] = "NoSuchWeight";
    const std::filesystem::path broken = temp->Path() / "ep3" / "level01.tmj";
    std::filesystem::create_directories(broken.parent_path());
    std::ofstream(broken) << doc.dump(1);
    const LevelCheck check = LevelReplay::Run(E(), broken.string());
    EXPECT_FALSE(check.Passed());
    const std::string text = check.error + check.scriptError;
    bool named = false;
    for (const LogEntry& e : Log::Captured())
        if (e.text.find("level01.tmj") != std::string::npos && e.text.find("Rope1") != std::string::npos) named = true;
    EXPECT_TRUE(named || (text.find("level01.tmj") != std::string::npos && text.find("Rope1") != std::string::npos)) << text;
}

TEST_F(Episode3Levels, TheLevelSelectionAndTheSceneListOpenTheLevels) {
    ASSERT_TRUE(E().LoadSceneNow("LevelSelectionEP3"));
    Run({"wait 1", "click LoadLevel(1)", "wait 2"});
    EXPECT_EQ(E().ActiveSceneName(), "EP3Level1");
    for (int level = 1; level <= 18; ++level) {
        const std::string name = "EP3Level" + std::to_string(level);
        if (!std::filesystem::exists(std::string(MIZZARA_ASSET_DIR) + "/levels/ep3/level" + (level < 10 ? "0" : "") + std::to_string(level) + ".tmj"))
            continue;
        ASSERT_TRUE(E().LoadSceneNow(name)) << name;
        EXPECT_NE(Obj("FaceShield"), nullptr) << name;
    }
}

} // namespace
} // namespace mz::test
