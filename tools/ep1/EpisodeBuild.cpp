/*
 * Turns one plan into a finished level: the generator's result is copied field by field into a
 * Level, with board and placement set first because the solution text is computed from them.
 */
#include "ep1/EpisodeBuild.h"

namespace ep1 {

BuiltLevel BuildEpisodeLevel(const LevelPlan& plan, std::uint64_t seed) {
    BuiltLevel built;
    Generator generator(seed * 31 + static_cast<std::uint64_t>(plan.levelID));
    built.generated = generator.Generate(plan);
    Level& level = built.level;
    level.levelID = plan.levelID;
    level.timeBudget = built.generated.timeBudget;
    level.minMoves = built.generated.moves;
    level.board = built.generated.board;
    level.placement = LevelFile::StandardPlacement(level.board);
    level.solution = LevelFile::SolutionText(level, built.generated.solution);
    return built;
}

}  // namespace ep1
