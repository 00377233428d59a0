#pragma once
// One episode-1 level as ep1-levelgen writes it: generated from its plan with the episode's seed,
// placed on the standard board, with its proven move count, budget and solution lines.

#include <cstdint>

#include "ep1/Generator.h"
#include "ep1/LevelFile.h"

namespace ep1 {

// The seed the level files in the repo were made with.
inline constexpr std::uint64_t episodeSeed = 0x4d697a7a617261ULL;

struct BuiltLevel {
    Level level;
    GeneratedLevel generated;
};

// Deterministic: each level has its own stream of random numbers, derived from the seed and its
// number, so changing one plan leaves the other levels alone.
BuiltLevel BuildEpisodeLevel(const LevelPlan& plan, std::uint64_t seed = episodeSeed);

}  // namespace ep1
