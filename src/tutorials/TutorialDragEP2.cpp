/*
 * Drives the platform step: a press clears the cover and hint, and the stop brings the cover back
 * with the throw button and its hint.
 */
#include "tutorials/TutorialDragEP2.h"

#include "platform/physics/Collision2D.h"
#include "tutorials/TutorialDrawing.h"
#include "ui/level/MenuActions.h"

namespace mz {

void TutorialDragEP2::OnMouseDown() {
    EP2DragHorizontal::OnMouseDown();
    MenuActions::Hide(dragPlatformLeft);
    MenuActions::Hide(blackCoverBackground);
}

void TutorialDragEP2::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("TileH")) return;
    MenuActions::Show(blackCoverBackground);
    // The constructor gives this flag to the base class, so setting it here ends the dragging.
    EP2disablePlatform = true;
    MenuActions::Hide(colliderR);
    MenuActions::Hide(colliderL);
    MenuActions::Show(throwButton);
    MenuActions::Show(tapThrowButtonText);
    TutorialDrawing::SetOrder(platform, 4);
    TutorialDrawing::SetOrder(platformHorizontal, 2);
}

} // namespace mz
