/*
 * Holds the episode's shipped level files against the solver and the generator. The files are
 * listed in name order, so index i stands for level i + 1 in the checks that walk them. Each level
 * is loaded, solved afresh, and its recorded solution is played move by move on a copy of the
 * board. The generator test goes the other way and compares freshly written levels with the stored
 * ones byte for byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

#include "levels/format/ep1/Board.h"
#include "ep1/EpisodeBuild.h"
#include "ep1/Generator.h"
#include "ep1/LevelFile.h"
#include "levels/format/ep1/Solver.h"

namespace {

// A relative path: the tests have to run from the repository's root.
const std::filesystem::path levelDir = "assets/levels/ep1";

// A missing folder gives an empty list, so the count check fails with a clear message and no
// exception is thrown.
std::vector<std::filesystem::path> LevelFiles() {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(levelDir))
        for (const auto& entry : std::filesystem::directory_iterator(levelDir))
            if (entry.path().extension() == ".tmj") files.push_back(entry.path());
    // Directory order is unspecified. The two-digit numbers make name order the level order:
    // level02 comes before level10.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(EpisodeOneLevels, AllEighteenAreThere) {
    const std::vector<std::filesystem::path> files = LevelFiles();
    // ASSERT, because the loop below indexes files up to 17.
    ASSERT_EQ(files.size(), 18u);
    for (int i = 0; i < 18; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "level%02d.tmj", i + 1);
        EXPECT_EQ(files[i].filename(), name);
    }
}

TEST(EpisodeOneLevels, EachIsProvenAndItsSolutionWins) {
    const std::vector<std::filesystem::path> files = LevelFiles();
    ASSERT_EQ(files.size(), 18u);
    const int budgets[] = {15, 20, 30, 45, 60};
    int previousMoves = 0;
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE(files[i].string());
        const ep1::Level level = ep1::LevelFile::Load(files[i].string());
        const ep1::Board& board = level.board;
        EXPECT_EQ(level.levelID, i + 1);
        EXPECT_NE(std::find(std::begin(budgets), std::end(budgets), level.timeBudget), std::end(budgets));

        const ep1::Solution proof = ep1::Solver(board).Solve();
        ASSERT_TRUE(proof.solvable);
        EXPECT_EQ(level.minMoves, proof.moves);

        // The recorded solution, read back from its automation lines, wins in exactly minMoves.
        const std::vector<ep1::Move> moves = ep1::LevelFile::ParseSolution(level);
        // Played on a copy, since the starting board is needed again below to take tiles out.
        ep1::Board played = board;
        for (const ep1::Move& move : moves) {
            ASSERT_TRUE(played.CanApply(move));
            played.Apply(move);
        }
        EXPECT_TRUE(played.IsSolved());
        EXPECT_EQ(static_cast<int>(moves.size()), proof.moves);
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.back().tile, 0) << "the last move takes the red tile to the button";

        // Tile 0 is the red one and stays. Taking out any other tile must make the puzzle shorter,
        // or that tile is mere decoration.
        for (int t = 1; t < static_cast<int>(board.tiles.size()); ++t)
            EXPECT_LT(ep1::Solver(board.WithoutTile(t)).Solve().moves, proof.moves)
                << "tile " << t << " does not matter";

        if (i == 0) {
            EXPECT_EQ(proof.moves, 2);
        }
        if (i == 17) {
            EXPECT_GE(proof.moves, 20);
        }
        // One move fewer than the level before is allowed: after a level of 12 moves, 11 passes
        // and 10 fails.
        EXPECT_GE(proof.moves, previousMoves - 1) << "difficulty drops";
        previousMoves = proof.moves;
    }
}

TEST(EpisodeOneLevels, TheGeneratorMakesTheFilesInTheRepoAgain) {
    // The quicker half of the episode; ep1-levelgen makes all 18 the same way.
    const auto tempDir = std::filesystem::temp_directory_path() / ("mizzara-levelgen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(tempDir);
    for (int id = 1; id <= 9; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        const ep1::BuiltLevel built = ep1::BuildEpisodeLevel(ep1::Generator::EpisodePlans()[static_cast<std::size_t>(id - 1)]);
        char name[32];
        std::snprintf(name, sizeof name, "level%02d.tmj", id);
        const std::filesystem::path written = tempDir / name;
        ep1::LevelFile::Save(built.level, written.string());
        // Read as raw bytes, so key order, number format and line ends count as well as the
        // level's content.
        auto read = [](const std::filesystem::path& path) {
            std::ifstream in(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        EXPECT_EQ(read(written), read(levelDir / name));
    }
    std::filesystem::remove_all(tempDir);
}

}  // namespace
