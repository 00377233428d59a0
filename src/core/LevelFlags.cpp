/*
 * Gathers the flags of nine level classes in one table, so they can be listed, found by name and
 * reset together. Each row points at the class's own static flag, so a reset writes straight into
 * the class and a reader sees the current value.
 */
#include "core/LevelFlags.h"

#include <array>

#include "levels/episode1/Drag.h"
#include "levels/episode1/DragVertical.h"
#include "levels/episode1/RedButton.h"
#include "levels/episode2/DragStopper.h"
#include "levels/episode2/EP2DragHorizontal.h"
#include "levels/episode2/FaceMaskBox.h"
#include "levels/episode2/MovingAnchor.h"
#include "levels/episode3/FaceShield.h"
#include "levels/episode3/RopeCutter.h"

namespace mz {
namespace {

// The last column is the value ResetToStart restores; only EP2DragHorizontal.EP2disableHTiles
// starts as true. An added row needs the array size raised with it.
const std::array<LevelFlag, 12> flags{{
    {"RedButton.isCounting", &RedButton::isCounting, false},
    {"RedButton.disablePausing", &RedButton::disablePausing, false},
    {"Drag.disableHTiles", &Drag::disableHTiles, false},
    {"DragVertical.disableVTiles", &DragVertical::disableVTiles, false},
    {"FaceMaskBox.collideWithFMB", &FaceMaskBox::collideWithFMB, false},
    {"FaceMaskBox.disablePausing", &FaceMaskBox::disablePausing, false},
    {"EP2DragHorizontal.EP2disableHTiles", &EP2DragHorizontal::EP2disableHTiles, true},
    {"DragStopper.stopAllDragColliders", &DragStopper::stopAllDragColliders, false},
    {"MovingAnchor.stopMovingAnchor", &MovingAnchor::stopMovingAnchor, false},
    {"FaceShield.gameOverEP3", &FaceShield::gameOverEP3, false},
    {"FaceShield.disablePausing", &FaceShield::disablePausing, false},
    {"RopeCutter.disableCutting", &RopeCutter::disableCutting, false},
}};

} // namespace

std::span<const LevelFlag> LevelFlags::All() { return flags; }

void LevelFlags::ResetToStart() {
    for (const LevelFlag& f : flags) *f.value = f.startValue;
}

// The match is exact, and the pointer stays valid because the table is static.
const LevelFlag* LevelFlags::Find(std::string_view name) {
    for (const LevelFlag& f : flags)
        if (f.name == name) return &f;
    return nullptr;
}

} // namespace mz
