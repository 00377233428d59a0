/*
 * Turns the held pointer's path into cuts. Update joins the last point to the present one, gathers
 * the links to cut along that line and hands them to Cut, which destroys each, starts its sound,
 * effect and shake, and calls AfterCut last.
 */
#include "levels/episode3/RopeCutter.h"

#include <algorithm>
#include <vector>

#include "core/SoundSwitch.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

namespace mz {

void RopeCutter::Start() {
    if (GameObject* c = GameObject::FindWithTag("MainCamera")) camAnim = c->GetComponent<Animator>();
}

void RopeCutter::Update() {
    const bool held = Input::GetMouseButton(0);
    Camera* camera = Camera::Main();
    if (!held || !camera) {
        wasHeld = false;
        return;
    }
    const Vec2 now = camera->ScreenToWorldPoint(Input::MousePosition());
    // A new press starts at its own point, so no line is drawn from where the finger was last
    // lifted.
    const Vec2 from = wasHeld && !Input::GetMouseButtonDown(0) ? lastPoint : now;
    wasHeld = true;
    lastPoint = now;
    // The refusal comes after lastPoint is stored, so a stretch swiped while cutting is refused
    // isn't cut later.
    if (CuttingRefused()) return;

    // The first link met along the stretch, one per rope (the links of a rope are its children).
    std::vector<GameObject*> ropesCut;
    // Links are gathered first and cut after the loop, so nothing is destroyed while the hits are
    // being read.
    std::vector<GameObject*> toCut;
    for (const RaycastHit2D& hit : Physics2D::LinecastAll(from, now)) {
        GameObject* link = hit.collider->gameObject;
        if (!link || link->destroyRequested || !link->CompareTag("Link")) continue;
        GameObject* rope = link->Parent();
        if (std::find(ropesCut.begin(), ropesCut.end(), rope) != ropesCut.end()) continue;
        ropesCut.push_back(rope);
        toCut.push_back(link);
    }
    for (GameObject* link : toCut) Cut(link);
}

void RopeCutter::Cut(GameObject* link) {
    const Vec2 at = link->transform.Position();
    GameObject::Destroy(link);
    ++cuts;
    SoundSwitch::PlayEffect("RopeCutSound");
    if (cutEffect) GameObject::Instantiate(cutEffect, at);
    if (camAnim) camAnim->SetBool("isShake", true);
    StartCoroutine(camShakeExit());
    AfterCut();
}

Sequence RopeCutter::camShakeExit() {
    co_await WaitForSeconds{0.3f};
    if (camAnim) camAnim->SetBool("isShake", false);
}

} // namespace mz
