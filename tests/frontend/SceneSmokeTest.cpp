// Every front-end scene builds and runs a few seconds alone, as from --scene, with no error in the
// log; the scenes of later work are in the list and refused without a crash.
#include "FrontEndFixture.h"
#include "scenes/SceneList.h"
#include "scenes/frontend/FrontEndScenes.h"

namespace mz::test {
namespace {

class SceneSmokeTest : public FrontEndFixture {};

TEST_F(SceneSmokeTest, EveryFrontEndSceneOpensAloneAndRunsCleanly) {
    const char* scenes[] = {"MainMenu", "Story 1", "Story 2", "Story 3", "EpisodeSelection", "Locker",
                            "LevelSelectionEP1", "LevelSelectionEP2", "LevelSelectionEP3"};
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        EXPECT_TRUE(FrontEndSceneBuilder(scene));
        Log::ClearCaptured();
        Open(scene);
        Run({"wait 3"});
        for (const LogEntry& entry : Log::Captured()) EXPECT_NE(entry.level, LogLevel::Error) << entry.text;
    }
    EXPECT_FALSE(FrontEndSceneBuilder("EP1Level1"));
    EXPECT_FALSE(FrontEndSceneBuilder("TutorialEP4"));
}

} // namespace
} // namespace mz::test
