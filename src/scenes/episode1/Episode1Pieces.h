#pragma once
// The shapes episode 1's pieces are built with, shared by the levels and the tutorial.
#include <string>

#include "platform/core/GameObject.h"

namespace mz {

struct LevelObject;

struct Episode1Pieces {
    // Collider inset of a tile on each side, world units, so neighbouring tiles slide past each
    // other without rubbing.
    static constexpr float tileInset = 0.02f;
    // The red tile's collider inset at its end towards the button, world units: less than the
    // physics' contact skin (two polygon radii, 0.02), so the red tile parked at its solved
    // position touches the button, whose collider fills exactly its own cell and so never stands
    // in the way of a tile crossing the last cell of the red tile's line.
    static constexpr float redTileExitInset = 0.005f;

    // A sliding tile without the component that moves it: a static body at rest, held to its axis
    // and kept from turning by its body, its collider a little inside its cells. `exitEnd` (a unit
    // vector, or zero) is the end that may come closer: the red tile's end towards the button.
    static GameObject* CreateTile(const LevelObject& tile, const std::string& name, const std::string& tag, bool horizontal,
                                  const std::string& sprite, int order, Vec2 exitEnd = {});
};

} // namespace mz
