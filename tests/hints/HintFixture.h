#pragma once
// Episode-2 and episode-3 level scenes opened from the game's scene list and driven through the
// automation script runner, as a player's script would (the game's start state: GameFixture.h).
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "levels/format/LevelMap.h"
#include "levels/format/LevelSchema.h"
#include "levels/hints/SolutionHint.h"
#include "scenes/levels/EpisodeLevels.h"
#include "scenes/levels/LevelReplay.h"

namespace mz::test {

class HintFixture : public GameSceneFixture {
protected:
    static std::string LevelPath(int episode, int level) {
        char name[64];
        std::snprintf(name, sizeof name, "/levels/ep%d/level%02d.tmj", episode, level);
        return std::string(MIZZARA_ASSET_DIR) + name;
    }
    static const EpisodeLevels& Episode(int episode) { return episode == 2 ? *Episode2Levels() : *Episode3Levels(); }

    bool Load(int episode, int level) {
        ProcessFlags::ResetToStart();
        return E().LoadSceneNow("EP" + std::to_string(episode) + "Level" + std::to_string(level));
    }

    void Frames(int n) {
        if (n > 0) RunLine("frames " + std::to_string(n));
    }

    SolutionHint* Hint() const { return Find<SolutionHint>(); }
    int Count(const std::string& name) const {
        int n = 0;
        for (GameObject* o : engine->Objects())
            if (o->name == name && !o->destroyRequested) ++n;
        return n;
    }

    // The scene frame the next script line runs in, by the hint's clock.
    int NextFrame() const { return static_cast<int>(std::lround(Hint()->Clock() * fps)) + 1; }
    // Runs frames until the scene frame `frame` is next.
    void UntilFrame(int frame) { Frames(frame - NextFrame()); }
};

} // namespace mz::test
