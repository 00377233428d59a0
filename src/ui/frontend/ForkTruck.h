#pragma once
// The script of "Story 2": a staff member walks in, the forklift (this component's object) drives
// up and lifts a crate, then an alarm goes off and both staff members look shocked; then "Story 3".
#include <string>

#include "platform/anim/Animator.h"
#include "ui/frontend/StoryScript.h"

namespace mz {

class ForkTruck : public StoryScript {
public:
    Ref<GameObject> player2;
    Ref<GameObject> wheelSmall;
    Ref<GameObject> wheelBig;
    Ref<GameObject> box;
    Ref<GameObject> shadow;
    Ref<GameObject> carrierBox;
    Ref<GameObject> carriershadow;
    Ref<GameObject> carrier;
    Ref<GameObject> emergencyLightEffect;
    Ref<GameObject> chatTextp1;
    Ref<GameObject> chatTextp2;
    // Objects whose sprite shows each staff member's face.
    Ref<GameObject> player1Head;
    Ref<GameObject> player2Head;
    std::string p1Focus1;
    std::string p1Focus2;
    std::string p1Shock;
    std::string p2Shock;
    // Found when the scene starts: the objects tagged "Board" and "Player".
    Ref<Animator> transitionEffect;
    Ref<Animator> player2Anim;
    // Wheel turning speed, degrees per second.
    float rotationSpeed = 360.0f;

    void Start() override;

protected:
    void Step() override;
};

} // namespace mz
