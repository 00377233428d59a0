#pragma once
// The one conversion between a level file's pixels (from the map's top-left corner, y down) and
// the world's units (1 unit = one 64 px cell, origin at the map's centre, y up). A 9 x 16-cell map
// is the 540 x 960 portrait screen.
#include "platform/core/Math.h"

namespace mz {

struct LevelUnits {
    static constexpr float pixelsPerUnit = 64.0f;
    int mapWidth = 9;   // cells
    int mapHeight = 16; // cells

    Vec2 ToWorld(Vec2 pixels) const {
        return {pixels.x / pixelsPerUnit - static_cast<float>(mapWidth) * 0.5f, static_cast<float>(mapHeight) * 0.5f - pixels.y / pixelsPerUnit};
    }
    Vec2 ToPixels(Vec2 world) const {
        return {(world.x + static_cast<float>(mapWidth) * 0.5f) * pixelsPerUnit, (static_cast<float>(mapHeight) * 0.5f - world.y) * pixelsPerUnit};
    }
    static float Length(float pixels) { return pixels / pixelsPerUnit; }
};

} // namespace mz
