/*
 * Runs the scene as a timetable: each step tests overlapping time windows and applies whatever
 * belongs to the current moment, so the actions inside a window have to bear being repeated. Start
 * looks up both animators that the steps drive. Where two windows set the same thing, the later
 * block in the step decides.
 */
#include "ui/frontend/ForkTruck.h"

namespace mz {
namespace {
constexpr Vec2 right{1.0f, 0.0f};
constexpr Vec2 up{0.0f, 1.0f};
} // namespace

void ForkTruck::Start() {
    transitionEffect = AnimatorOfTag("Board");
    player2Anim = AnimatorOfTag("Player");
}

void ForkTruck::Step() {
    if (Within(1.0f, 3.6f)) {
        SetFlag(player2Anim, "isMoving", true);
        Move(player2, right, 1.5f);
    }
    if (Within(1.0f, 1.1f)) PlaySound("WalkingSound");
    if (Within(3.5f, 3.6f)) StopSound("WalkingSound");
    // From 3.0 to 3.6 the walk's window is open too and has just set isMoving to true; the false
    // set here comes later in the step and wins, although player2 keeps moving until 3.6.
    if (Within(3.0f, 6.5f)) {
        TurnClockwise(wheelSmall, rotationSpeed);
        TurnClockwise(wheelBig, rotationSpeed);
        Move(gameObject, right, 1.5f);
        SetFlag(player2Anim, "isMoving", false);
    }
    if (Within(6.5f, 6.6f)) PlaySound("ForkLiftingSound");
    if (Within(6.5f, 8.0f)) {
        SetSprite(player1Head, p1Focus1);
        Show(carrierBox, true);
        Show(carriershadow, true);
        Show(box, false);
        Show(shadow, false);
    }
    // Must stay below the previous block: between 7.5 and 8.0 both run, and p1Focus2 has to be the
    // sprite set last.
    if (Within(7.5f, 8.5f)) {
        Move(carrier, up, 1.3f);
        SetSprite(player1Head, p1Focus2);
    }
    if (Within(9.2f, 9.3f)) PlaySound("SirenSound");
    if (Within(9.2f, 10.5f)) {
        Show(emergencyLightEffect, true);
        Show(chatTextp1, true);
        Show(chatTextp2, true);
        SetSprite(player1Head, p1Shock);
        SetSprite(player2Head, p2Shock);
    }
    if (After(11.5f)) {
        SetFlag(transitionEffect, "transitionExit", true);
        BeginLeaving("Story 3");
    }
    if (After(13.5f)) {
        StopSound("SirenSound");
        Finish("Story 3");
    }
}

} // namespace mz
