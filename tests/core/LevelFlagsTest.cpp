// The twelve process-wide level flags and their values at application start.
#include <set>

#include <gtest/gtest.h>

#include "core/LevelFlags.h"
// Each flag registers itself with its class, so the test sees the classes of all twelve.
#include "levels/episode1/Drag.h"
#include "levels/episode1/DragVertical.h"
#include "levels/episode1/RedButton.h"
#include "levels/episode2/DragStopper.h"
#include "levels/episode2/EP2DragHorizontal.h"
#include "levels/episode2/FaceMaskBox.h"
#include "levels/episode2/MovingAnchor.h"
#include "levels/episode3/FaceShield.h"
#include "levels/episode3/RopeCutter.h"

namespace mz::test {
namespace {

// The flags are process-wide, so the reset comes first: a test run earlier in the same process
// could have left other values behind.
TEST(LevelFlagsTest, StartValuesAreAllFalseButTheEpisodeTwoPlatformFreeze) {
    LevelFlags::ResetToStart();
    auto all = LevelFlags::All();
    ASSERT_EQ(all.size(), 12u);
    std::set<std::string_view> names;
    std::set<bool*> storage;
    // Names and addresses are gathered in sets, which drop duplicates. Two table entries that
    // shared one bool would leave 11 addresses instead of 12.
    for (const LevelFlag& f : all) {
        names.insert(f.name);
        storage.insert(f.value);
        // The name comparison is itself the expected value: true for that one entry, false for the
        // other eleven.
        EXPECT_EQ(*f.value, f.name == "EP2DragHorizontal.EP2disableHTiles") << f.name;
        EXPECT_EQ(f.startValue, *f.value) << f.name;
    }
    EXPECT_EQ(names.size(), 12u);
    EXPECT_EQ(storage.size(), 12u) << "every flag has its own storage";
}

TEST(LevelFlagsTest, TableNamesTheClassFieldsAndResetRestoresThem) {
    const LevelFlag* shield = LevelFlags::Find("FaceShield.disablePausing");
    ASSERT_TRUE(shield);
    // The addresses are compared, not the values, so the entry must point at the class's own field
    // and not at a copy of it.
    EXPECT_EQ(shield->value, &FaceShield::disablePausing);
    EXPECT_EQ(LevelFlags::Find("EP2DragHorizontal.EP2disableHTiles")->value, &EP2DragHorizontal::EP2disableHTiles);
    EXPECT_EQ(LevelFlags::Find("FaceShield.unknown"), nullptr);

    // Each flag gets the opposite of its start value, so a flag that the reset skipped would still
    // differ in the last loop.
    for (const LevelFlag& f : LevelFlags::All()) *f.value = !f.startValue;
    LevelFlags::ResetToStart();
    for (const LevelFlag& f : LevelFlags::All()) EXPECT_EQ(*f.value, f.startValue) << f.name;
}

} // namespace
} // namespace mz::test
