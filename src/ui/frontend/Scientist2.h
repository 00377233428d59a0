#pragma once
// The script of "Story 3": the scientist (this component's object) walks in and tells the two
// staff members about the virus in three speech bubbles; then the episode selection opens.
#include <string>

#include "platform/anim/Animator.h"
#include "ui/frontend/StoryScript.h"

namespace mz {

class Scientist2 : public StoryScript {
public:
    // Found when the scene starts: the objects tagged "GameController" and "Board".
    Ref<Animator> scientistAnim;
    Ref<Animator> transitionEffect;
    Ref<GameObject> scientistChatUI1;
    Ref<GameObject> scientistChatUI2;
    Ref<GameObject> scientistChatUI3;
    // Objects whose sprite shows each staff member.
    Ref<GameObject> player1;
    Ref<GameObject> player2;
    std::string p1Shock;
    std::string p2Shock;
    std::string p1Serious;
    std::string p2Serious;

    void Start() override;

protected:
    void Step() override;
};

} // namespace mz
