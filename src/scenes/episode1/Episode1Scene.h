#pragma once
// The episode-1 level scenes "EP1Level1" to "EP1Level18", each built from its level file
// (assets/levels/ep1/levelNN.tmj) plus the parts every level shares: the board and its pieces
// with the bodies that hold each tile to its axis, the red button with its controller, the tank
// scene, the contact effects, and the HUD, start panel and menus. A level file that cannot be
// read is logged and the scene shows a message with a way back to the level selection.
#include <string>

#include "platform/core/Engine.h"

namespace mz {

class Episode1Layout;

class Episode1Scene {
public:
    static constexpr int levelCount = 18;
    // Collider inset of a tile on each side, world units, so neighbouring tiles slide past each
    // other without rubbing.
    static constexpr float tileInset = 0.02f;
    // The red tile's collider inset at its end towards the button, world units: less than the
    // physics' contact skin (two polygon radii, 0.02), so the red tile parked at its solved
    // position touches the button, whose collider fills exactly its own cell and so never stands
    // in the way of a tile crossing the last cell of the red tile's line.
    static constexpr float redTileExitInset = 0.005f;

    // The level number of a scene name ("EP1Level7" gives 7); 0 for any other name.
    static int LevelNumber(const std::string& sceneName);
    // The builder of an episode-1 level scene, or an empty one for any other name.
    static SceneBuilder BuilderFor(const std::string& sceneName);
    // Builds the level's scene into the running engine.
    static void Build(Engine& engine, int level);
    // Builds a scene from a level read already (tests, tools).
    static void BuildFromLayout(const Episode1Layout& layout);
};

// Builds "EP1LevelN" from assets/levels/ep1/levelNN.tmj.
void BuildEpisode1Level(Engine& engine, int level);

} // namespace mz
