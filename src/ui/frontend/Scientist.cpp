/*
 * Plays the scene as rows of time windows tested against the base class's timer; a row repeats its
 * calls on each frame inside its window. Start swaps the music and finds the two animators that
 * the rows then drive.
 */
#include "ui/frontend/Scientist.h"

namespace mz {

void Scientist::Start() {
    StopSound("GameMusic");
    PlaySound("StoryMusic");
    camAnim = AnimatorOfTag("MainCamera");
    scientistAnim = AnimatorOfTag("Player");
}

void Scientist::Step() {
    if (Within(5.5f, 7.5f)) SetFlag(scientistAnim, "isShakingTube", true);
    if (Within(8.0f, 8.5f)) {
        SetFlag(scientistAnim, "isHurt", true);
        Show(tubeSparkEffect, true);
        Show(tubeSmokeEffect, true);
        SetFlag(camAnim, "isShake", true);
        // The shaking window ended at 7.5 without clearing this flag, so the tube is shaken until
        // the burst.
        SetFlag(scientistAnim, "isShakingTube", false);
    }
    if (Within(8.0f, 8.1f)) PlaySound("ExplosionSound");
    if (Within(9.5f, 9.6f)) PlaySound("VirusAppearSound");
    if (Within(10.5f, 11.5f)) {
        if (tubeSparkEffect) GameObject::Destroy(tubeSparkEffect);
        if (tubeSmokeEffect) GameObject::Destroy(tubeSmokeEffect);
        SetFlag(scientistAnim, "isPanic", true);
        Show(scientistChat, true);
        Show(greenSmokeEffect, true);
        SetFlag(camAnim, "isShake", false);
        SetFlag(scientistAnim, "isHurt", false);
    }
    if (Within(10.5f, 10.6f)) PlaySound("OhNoSound");
    // Leaving begins two seconds before the load, and from then on Pause returns early, so the
    // timer can reach the last row.
    if (After(13.0f)) {
        Show(transitionEffect, false);
        Show(transitionExit, true);
        BeginLeaving("Story 2");
    }
    if (After(15.0f)) Finish("Story 2");
}

} // namespace mz
