/*
 * Opens the two steps of the episode-2 tutorial, each from its own button. TutorialStart clears
 * the intro's texts and frees the platform through TutorialDragEP2's shared flag; ThrowButton
 * later raises the throwing pieces and switches the launcher on.
 */
#include "tutorials/TutorialStartEP2.h"

#include "platform/render/SpriteRenderer.h"
#include "tutorials/TutorialDragEP2.h"
#include "tutorials/TutorialDrawing.h"
#include "tutorials/TutorialFaceMaskBox.h"
#include "tutorials/TutorialGameManager.h"
#include "ui/level/MenuActions.h"

namespace mz {

TutorialStartEP2::TutorialStartEP2() : TutorialFlow("LevelSelectionEP2", {"TutorialDragEP2.EP2disablePlatform"}) {}

void TutorialStartEP2::Start() {
    // The base call starts the level music, which this override would otherwise leave out.
    TutorialFlow::Start();
    if (GameObject* p = GameObject::FindWithTag("Player")) playerAnimator = p->GetComponent<Animator>();
}

void TutorialStartEP2::TutorialStart() {
    MenuActions::Hide(startButton);
    MenuActions::Hide(sneezeChat);
    MenuActions::Hide(tapHeretoStartText);
    MenuActions::Hide(transitionEffect);
    MenuActions::Show(blackCoverBackground);
    MenuActions::Show(dragPlatformLeft);
    // The platform gets order 11 and its hint 10, so the hint is drawn behind the platform.
    TutorialDrawing::SetOrder(platform, platformOrder);
    TutorialDrawing::SetOrder(platformHorizontal, platformHintOrder);
    TutorialDragEP2::EP2disablePlatform = false;
}

void TutorialStartEP2::ThrowButton() {
    MenuActions::Hide(throwButton);
    MenuActions::Hide(tapThrowButtonText);
    MenuActions::Show(dragDownThrowText);
    if (playerAnimator) playerAnimator->SetBool("isAiming", true);
    TutorialDrawing::SetGroupOrder(anchor, throwOrder);
    TutorialDrawing::SetGroupOrder(ballandPlayer, throwOrder);
    if (ball)
        if (auto* picture = ball->GetComponent<SpriteRenderer>()) picture->SetEnabled(true);
    // The launcher does not aim at its own start, so enabling it here is what begins the throw
    // step.
    if (tutorialGameManager)
        if (auto* launcher = tutorialGameManager->GetComponent<TutorialGameManager>()) launcher->SetEnabled(true);
}

// Clears the delivery flag for a skip made after the box has arrived, since the constructor's gate
// list does not include it.
void TutorialStartEP2::OnSkip() { TutorialFaceMaskBox::collidedWithFMB = false; }

} // namespace mz
