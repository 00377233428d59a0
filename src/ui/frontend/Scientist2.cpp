/*
 * Runs its walk, talk and exit as time windows on the base class's timer, with the animators found
 * in Start. Neighbouring windows share their bounds, so on a frame at exactly 5.0 two rows run and
 * the later one in the source wins; the order of the rows matters.
 */
#include "ui/frontend/Scientist2.h"

namespace mz {
namespace {
constexpr Vec2 left{-1.0f, 0.0f};
} // namespace

void Scientist2::Start() {
    scientistAnim = AnimatorOfTag("GameController");
    transitionEffect = AnimatorOfTag("Board");
}

void Scientist2::Step() {
    if (Within(3.0f, 4.3f)) {
        // Adds up to about 1.5 x 1.3 = 1.95 units over the window, whatever the frame rate.
        Move(gameObject, left, 1.5f);
        SetFlag(scientistAnim, "isMoving", true);
    }
    if (Within(3.0f, 3.1f)) PlaySound("WalkingSound");
    if (Within(3.5f, 5.0f)) {
        SetSprite(player1, p1Shock);
        SetSprite(player2, p2Shock);
    }
    if (Within(4.3f, 5.0f)) {
        SetFlag(scientistAnim, "isMoving", false);
        StopSound("WalkingSound");
    }
    if (Within(5.0f, 8.0f)) {
        SetFlag(scientistAnim, "isMoving", false);
        SetFlag(scientistAnim, "isSpeaking", true);
        Show(scientistChatUI1, true);
        SetSprite(player1, p1Serious);
        SetSprite(player2, p2Serious);
    }
    if (Within(5.0f, 5.1f)) PlaySound("VirusSoundLoop");
    if (Within(8.0f, 12.0f)) {
        Show(scientistChatUI1, false);
        Show(scientistChatUI2, true);
    }
    if (Within(12.0f, 15.0f)) {
        Show(scientistChatUI2, false);
        Show(scientistChatUI3, true);
    }
    if (Within(14.5f, 14.6f)) {
        StopSound("VirusSoundLoop");
        SetFlag(scientistAnim, "isSpeaking", false);
    }
    if (After(16.0f)) {
        // A board overlay on the same object polls this flag in its LateUpdate and then starts its
        // wipe, which has three seconds before the load.
        SetFlag(transitionEffect, "transitionExit", true);
        BeginLeaving("EpisodeSelection");
    }
    if (After(19.0f)) Finish("EpisodeSelection");
}

} // namespace mz
