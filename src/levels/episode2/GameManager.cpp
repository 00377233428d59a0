/*
 * Turns one press, drag and release into a throw of the ball. Update polls button 0 and hands each
 * stage to OnDragStart, OnDrag and OnDragEnd, which share the drag's points and force through
 * fields. Only OnDrag computes the force, so the release throws with the value last handed to the
 * dots.
 */
#include "levels/episode2/GameManager.h"

#include "levels/episode2/Ball.h"
#include "levels/episode2/DragStopper.h"
#include "levels/episode2/Trajectory.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace mz {

void GameManager::Start() {
    cam = Camera::Main();
    if (Ball* b = ball.Get()) b->DesactivateRb();
    if (GameObject* player = GameObject::FindWithTag("Player")) playerAnimator = player->GetComponent<Animator>();
    if (playerAnimator && AimsAtStart()) playerAnimator->SetBool("isAiming", true);
}

void GameManager::OnEnable() { armedFrame = Time::frameCount; }

Vec2 GameManager::PointerWorld() const {
    const Camera* camera = cam.Get();
    if (!camera) camera = Camera::Main();
    return camera ? camera->ScreenToWorldPoint(Input::MousePosition()) : Vec2{};
}

void GameManager::Update() {
    // Touches act as the pointer on every platform already (Input folds them together).
    if (Time::frameCount == armedFrame) return;
    // A press on a control (the pause button, the hint) is the control's, not an aim.
    if (Input::GetMouseButtonDown(0) && !Engine::Get().PointerOnInterface()) {
        isDragging = true;
        OnDragStart();
    }
    // A release counts only after a press that began an aim; one whose press was on a control is
    // ignored.
    if (Input::GetMouseButtonUp(0) && isDragging) {
        isDragging = false;
        if (playerAnimator) playerAnimator->SetBool("isAiming", false);
        OnDragEnd();
    }
    if (isDragging) OnDrag();
}

void GameManager::OnDragStart() {
    OnPress();
    if (Ball* b = ball.Get()) b->DesactivateRb();
    startPoint = PointerWorld();
    if (Trajectory* t = trajectory.Get()) t->Show();
}

void GameManager::OnDrag() {
    endPoint = PointerWorld();
    distance = Vec2::Distance(startPoint, endPoint);
    const Vec2 delta = startPoint - endPoint;
    // A drag of no length gives a zero direction instead of a division by zero. From (1, 1) to
    // (-2, -3) the distance is 5, the direction (0.6, 0.8) and, at 4 per unit, the force (12, 16).
    direction = distance > 0.0f ? delta * (1.0f / distance) : Vec2{};
    force = direction * distance * pushForce;
    if (Trajectory* t = trajectory.Get())
        if (Ball* b = ball.Get()) t->UpdateDots(b->pos(), force);
}

void GameManager::OnDragEnd() {
    if (Ball* b = ball.Get()) {
        b->ActivateRb();
        b->Push(force);
    }
    if (Trajectory* t = trajectory.Get()) t->Hide();
    if (StopsDragColliders()) DragStopper::stopAllDragColliders = true;
    SetEnabled(false);
}

// Closes the aim as OnDragEnd does but without Push, so a drag in progress throws nothing.
void GameManager::GameIsOver() {
    if (Ball* b = ball.Get()) b->ActivateRb();
    if (Trajectory* t = trajectory.Get()) t->Hide();
    if (StopsDragColliders()) DragStopper::stopAllDragColliders = true;
    SetEnabled(false);
}

} // namespace mz
