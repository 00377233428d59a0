// ep1-solve: proves each episode-1 level file solvable and checks its recorded minMoves and
// solution against the solver.  Exit status 0 only when every file is right.
//   ep1-solve FILE...

#include <cstdio>
#include <exception>
#include <string>

#include "ep1/LevelFile.h"
#include "levels/format/ep1/Solver.h"

namespace {

// An empty string when the file agrees with the solver, else what is wrong.
std::string Check(const std::string& path, int& provenMoves) {
    const ep1::Level level = ep1::LevelFile::Load(path);
    const ep1::Solution solution = ep1::Solver(level.board).Solve();
    provenMoves = solution.moves;
    if (!solution.solvable) return "unsolvable";
    if (level.minMoves != solution.moves)
        return "minMoves is " + std::to_string(level.minMoves) + ", the fewest moves are " +
               std::to_string(solution.moves);
    ep1::Board board = level.board;
    const std::vector<ep1::Move> moves = ep1::LevelFile::ParseSolution(level);
    for (const ep1::Move& move : moves) board.Apply(move);
    if (!board.IsSolved()) return "the recorded solution does not take the red tile to the button";
    if (static_cast<int>(moves.size()) != solution.moves)
        return "the recorded solution takes " + std::to_string(moves.size()) + " moves";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ep1-solve FILE...\n");
        return 2;
    }
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        int moves = -1;
        std::string problem;
        try {
            problem = Check(argv[i], moves);
        } catch (const std::exception& error) {
            problem = error.what();
        }
        if (problem.empty()) {
            std::printf("%s: %d moves\n", argv[i], moves);
        } else {
            std::printf("%s: FAILED: %s\n", argv[i], problem.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
