#pragma once
// Fits the main camera to a background sprite (the rink) so the whole sprite is visible on any
// screen shape: it fills the height on screens at least as wide as the sprite, else the width.
// The fit is made when the scene starts, and again when the window changes shape.
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {

class CameraScript : public Component {
public:
    // The sprite whose area must be fully visible.
    Ref<SpriteRenderer> rink;

    void Start() override;
    void LateUpdate() override;

    // The orthographic size (half the visible height, world units) that shows the whole of a
    // sprite of this world size on a screen of this pixel size.
    static float FitOrthographicSize(float spriteWidth, float spriteHeight, float screenWidth, float screenHeight);

private:
    void Fit();

    int fittedWidth = 0;
    int fittedHeight = 0;
};

} // namespace mz
