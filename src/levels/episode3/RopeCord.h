#pragma once
// Draws a rope as one smooth cord: a curve through the hook, the hinges of its links and the
// hanging object, outlined in the house navy. After a cut each piece is drawn on its own.
#include <vector>

#include "platform/render/SpriteRenderer.h"

namespace mz {

class Rope;

class RopeCord : public SpriteRenderer {
public:
    Ref<Rope> rope;
    // Thickness of the cord and of its outline on each side, world units.
    float width = 0.09f;
    float outline = 0.025f;
    Color cordColor{196, 149, 92, 255};
    Color outlineColor{29, 53, 87, 255};

    void Draw(Painter& painter, const Camera& camera) const override;
    // The cord's pieces in world units, each a smoothed line from top to bottom.
    std::vector<std::vector<Vec2>> Pieces() const;
};

} // namespace mz
