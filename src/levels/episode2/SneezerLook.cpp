/*
 * Picks one picture per step from the flags, the first set flag winning: mask, sneeze, walk, then
 * standing.
 */
#include "levels/episode2/SneezerLook.h"

#include <cmath>

namespace mz {

void SneezerLook::LateUpdate() {
    if (!Step()) return;
    if (Flag("isGettingFM")) {
        Show(happySprite, 0.0f);
    } else if (Flag("isSneeze")) {
        Show(sneezeSprite, 0.0f);
    } else if (Flag("isMove")) {
        const bool up = FirstOfTwo(walkFrameSeconds);
        Show(up ? walkSprite : standSprite, up ? bobHeight : 0.0f);
        const float dx = MovedX();
        // Tiny movements keep the last facing; with facesLeft, a dx of 0.02 mirrors the picture.
        if (std::fabs(dx) > 1e-5f) body->flipX = facesLeft ? dx > 0.0f : dx < 0.0f;
    } else {
        Show(standSprite, 0.0f);
    }
}

} // namespace mz
