#pragma once
// The shapes episode 1's pieces are built with.
namespace mz {

struct Episode1Pieces {
    // Collider inset of a tile on each side, world units, so neighbouring tiles slide past each
    // other without rubbing.
    static constexpr float tileInset = 0.02f;
    // The red tile's collider inset at its end towards the button, world units: less than the
    // physics' contact skin (two polygon radii, 0.02), so the red tile parked at its solved
    // position touches the button, whose collider fills exactly its own cell and so never stands
    // in the way of a tile crossing the last cell of the red tile's line.
    static constexpr float redTileExitInset = 0.005f;
};

} // namespace mz
