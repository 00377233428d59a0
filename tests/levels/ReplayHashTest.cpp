// Every shipped level's solution, replayed headless from the scene's start, wins with three stars
// and moves every body exactly as the stored replay hash says, in the Release and the sanitizer
// build alike. A change of physics or of a level changes the hash; the commit that means it runs
// scripts/update-replay-hashes.sh.
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "scenes/levels/LevelReplay.h"

namespace mz::test {
namespace {

const char* const kHashFile = "tests/levels/replay_hashes.json";

nlohmann::json StoredHashes() {
    std::ifstream in(kHashFile);
    return nlohmann::json::parse(in);
}

// The replays make engines of their own.
using ReplayHashes = ::testing::Test;

TEST_F(ReplayHashes, EveryShippedLevelIsListed) {
    const nlohmann::json stored = StoredHashes();
    const std::filesystem::path levels = std::filesystem::path(MIZZARA_ASSET_DIR) / "levels";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(levels)) {
        if (entry.path().extension() != ".tmj") continue;
        const std::string key = std::filesystem::relative(entry.path(), levels).generic_string();
        // The tutorials are no levels: their own tests play their solutions (tests/tutorials).
        if (key.rfind("tutorials/", 0) == 0) continue;
        EXPECT_TRUE(stored.contains(key)) << key << " has no stored replay hash: run scripts/update-replay-hashes.sh";
    }
}

TEST_F(ReplayHashes, EverySolutionWinsWithThreeStarsAndTheStoredBodies) {
    const nlohmann::json stored = StoredHashes();
    ASSERT_FALSE(stored.empty());
    for (const auto& [key, hash] : stored.items()) {
        const std::string path = std::string(MIZZARA_ASSET_DIR) + "/levels/" + key;
        const LevelCheck check = LevelReplay::RunAlone(path);
        EXPECT_TRUE(check.Passed()) << check.Summary();
        EXPECT_EQ(check.outcome.stars, 3) << check.Summary();
        EXPECT_EQ(check.HashText(), hash.get<std::string>())
            << key << ": the replay moved the bodies differently; if that is meant, run scripts/update-replay-hashes.sh";
        EXPECT_GT(check.physicsSteps, 0) << key;
    }
}

TEST_F(ReplayHashes, AReplayRepeatsToTheBit) {
    const std::string path = std::string(MIZZARA_ASSET_DIR) + "/levels/ep1/level07.tmj";
    const LevelCheck first = LevelReplay::RunAlone(path);
    const LevelCheck second = LevelReplay::RunAlone(path);
    EXPECT_EQ(first.replayHash, second.replayHash);
    EXPECT_EQ(first.physicsSteps, second.physicsSteps);
}

} // namespace
} // namespace mz::test
