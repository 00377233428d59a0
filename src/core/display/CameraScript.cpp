/*
 * Sets the main camera's size so that the whole sprite fits the screen, once at the start and
 * again whenever the screen size changes.
 */
#include "core/display/CameraScript.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace mz {

float CameraScript::FitOrthographicSize(float spriteWidth, float spriteHeight, float screenWidth, float screenHeight) {
    float screenRatio = screenWidth / screenHeight;
    float spriteRatio = spriteWidth / spriteHeight;
    if (screenRatio >= spriteRatio) return spriteHeight / 2.0f;
    // On a screen narrower than the sprite the width decides: a 20 by 10 sprite on a square screen
    // gives 5 * (2 / 1) = 10.
    return spriteHeight / 2.0f * (spriteRatio / screenRatio);
}

void CameraScript::Start() { Fit(); }

void CameraScript::LateUpdate() {
    if (Screen::width != fittedWidth || Screen::height != fittedHeight) Fit();
}

void CameraScript::Fit() {
    // Stored before the checks below, so a fit that fails is not tried and logged again every
    // frame.
    fittedWidth = Screen::width;
    fittedHeight = Screen::height;
    SpriteRenderer* sprite = rink.Get();
    Camera* camera = Camera::Main();
    if (!sprite || !camera) {
        Log::Warning(std::string("CameraScript has no ") + (sprite ? "main camera" : "rink sprite") + " to fit");
        return;
    }
    Rect bounds = sprite->Bounds();
    if (bounds.w <= 0.0f || bounds.h <= 0.0f || Screen::width <= 0 || Screen::height <= 0) return;
    camera->orthographicSize = FitOrthographicSize(bounds.w, bounds.h, static_cast<float>(Screen::width),
                                                   static_cast<float>(Screen::height));
}

} // namespace mz
