// How the tiles feel under a finger: a tile keeps the offset of the press instead of jumping to
// centre itself, and let go it glides on to a whole cell, however quick the drag, stopped by walls
// and tiles on its way; every level's first move played as a hand would ends on a whole cell.
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Episode1Fixture.h"
#include "levels/episode1/SlidingTile.h"

namespace mz::test {
namespace {

class TileFeel : public Episode1Fixture {
protected:
    // The tile whose centre is nearest to this world point.
    GameObject* TileAt(Vec2 point) const {
        GameObject* best = nullptr;
        float bestDistance = 1e9f;
        for (GameObject* o : engine->Objects()) {
            if (!o->GetComponent<SlidingTile>() || o->destroyRequested) continue;
            const float d = Vec2::Distance(o->transform.Position(), point);
            if (d < bestDistance) {
                bestDistance = d;
                best = o;
            }
        }
        return best;
    }
    static std::string Line(const char* format, float a, float b, float c = 0.0f, float d = 0.0f, float e = 0.0f) {
        char text[160];
        std::snprintf(text, sizeof text, format, a, b, c, d, e);
        return text;
    }
};

// Level 1: the upright tile of 3 at (0.5, -4) over the bottom wall, the red tile at (-1, -3) two
// cells left of the button.
TEST_F(TileFeel, APressOffTheCentreKeepsItsOffsetAndTheTileFollowsWithIt) {
    ASSERT_TRUE(Load(1));
    StartPlay();
    GameObject* tile = Obj("Tile1");
    ASSERT_NE(tile, nullptr);
    Run({"pressw 0.5 -3.6", "wait 0.5"});
    EXPECT_NEAR(tile->transform.Position().y, -4.0f, 1e-3f) << "no jump to centre itself under the finger";
    Run({"movew 0.5 -4.6", "wait 0.5"});
    EXPECT_NEAR(tile->transform.Position().y, -5.0f, 1e-2f) << "it moved as the finger did";
    RunLine("release");
}

TEST_F(TileFeel, LetGoItGlidesOnToTheCellTheFingerWasTakingItTo) {
    struct Case {
        const char* what;
        float releasedAfter; // seconds of the drag
        float dragTo;        // finger's end, cells from the press
        float restsAt;       // the tile's centre at rest, y
    };
    const Case cases[] = {
        {"a quick drag of one cell", 0.05f, -1.0f, -5.0f},
        {"a drag a little past half a cell", 0.1f, -0.6f, -5.0f},
        {"a drag short of half a cell goes back", 0.1f, -0.4f, -4.0f},
        {"a drag far past the wall stops at the wall", 0.05f, -4.0f, -5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelFlags::ResetToStart();
        ASSERT_TRUE(Load(1));
        StartPlay();
        GameObject* tile = Obj("Tile1");
        auto* body = tile->GetComponent<Rigidbody2D>();
        Run({Line("dragw 0.5 -3.8 0.5 %.3f %.3f", -3.8f + c.dragTo, c.releasedAfter)});
        float lowest = tile->transform.Position().y;
        for (int frame = 0; frame < 40; ++frame) {
            RunLine("frames 1");
            lowest = std::min(lowest, tile->transform.Position().y);
        }
        EXPECT_EQ(body->bodyType(), BodyType::Static) << "at rest again";
        EXPECT_FLOAT_EQ(tile->transform.Position().y, c.restsAt);
        EXPECT_FLOAT_EQ(tile->transform.Position().x, 0.5f);
        EXPECT_GE(lowest, -5.0f - 0.01f) << "never into the wall";
    }
}

TEST_F(TileFeel, AQuickSwipeOfTheRedTileEndsAtTheButtonAndWins) {
    ASSERT_TRUE(Load(1));
    StartPlay();
    Run({"pressw 0.5 -4", "movew 0.5 -5", "wait 0.4", "release", "wait 0.2"});
    // Off the centre, two cells in a tenth of a second, let go at once.
    Run({"dragw -0.8 -3.1 1.2 -3.1 0.1", "wait 0.5"});
    EXPECT_TRUE(RedButton::disablePausing) << "the level ended";
    EXPECT_FALSE(Controller()->PlayerIsMoving()) << "in a win";
    EXPECT_NEAR(Obj("redTile")->transform.Position().x, 1.0f, 1e-4f) << "on the cell next to the button";
}

TEST_F(TileFeel, ATileLetGoBeforeGoStaysOnItsCell) {
    ASSERT_TRUE(Load(1));
    Run({"click PlayStart", "wait 0.5", "pressw 0.5 -3.7", "movew 0.5 -5.5", "wait 0.3", "release"});
    GameObject* tile = Obj("Tile1");
    EXPECT_EQ(tile->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Static);
    EXPECT_FLOAT_EQ(tile->transform.Position().y, -4.0f);
}

// Every level's first move of its solution, played the way a hand plays it: pressed off the
// tile's centre, dragged in a fifth of a second and let go at once.
class HandDrag : public TileFeel, public ::testing::WithParamInterface<int> {};

TEST_P(HandDrag, TheFirstMoveEndsOnItsWholeCell) {
    const int level = GetParam();
    const LevelInfo info = ReadLevel(LevelPath(level));
    ASSERT_GE(info.solution.size(), 2u);
    std::string word;
    Vec2 from, to;
    std::istringstream(info.solution[0]) >> word >> from.x >> from.y;
    ASSERT_EQ(word, "pressw");
    std::istringstream(info.solution[1]) >> word >> to.x >> to.y;
    ASSERT_EQ(word, "movew");
    ASSERT_TRUE(Load(level));
    StartPlay();
    GameObject* tile = TileAt(from);
    ASSERT_NE(tile, nullptr);
    ASSERT_LT(Vec2::Distance(tile->transform.Position(), from), 1e-3f) << "the solution presses a tile's centre";

    const Vec2 off{0.3f, -0.3f};
    Run({Line("dragw %.3f %.3f %.3f %.3f %.3f", from.x + off.x, from.y + off.y, to.x + off.x, to.y + off.y, 0.2f), "wait 0.6"});
    EXPECT_EQ(tile->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Static);
    EXPECT_FLOAT_EQ(tile->transform.Position().x, to.x);
    EXPECT_FLOAT_EQ(tile->transform.Position().y, to.y);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, HandDrag, ::testing::Range(1, 19),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

} // namespace
} // namespace mz::test
