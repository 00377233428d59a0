/*
 * Moves a finger sprite along a straight line in eased passes, driven by one clock that Update()
 * advances. That clock runs through the delay, the one-time start callback and the passes, and
 * then Finish() clears everything away. Callers set the public fields after Create() returns.
 */
#include "levels/hints/HintGlide.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {
namespace {

const Vec2 kFingerSize{0.9f, 0.9f};
// The fingertip in the finger picture (256 x 256 units, pivot from the bottom-left).
const Vec2 kFingertip{108.0f / 256.0f, 1.0f - 14.0f / 256.0f};

// Eases in and out: 0 and 1 stay put, and 0.25 becomes about 0.16.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

} // namespace

HintGlide* HintGlide::Create(Vec2 from, Vec2 to) {
    GameObject* finger = GameObject::Create("FingerDrag");
    finger->transform.SetPosition(from);
    finger->sortingOrder = sortingOrder + 1;
    auto* art = finger->AddComponent<SpriteRenderer>("finger_hint", kFingerSize);
    art->pivot = kFingertip;
    auto* glide = finger->AddComponent<HintGlide>();
    glide->from = from;
    glide->to = to;
    return glide;
}

void HintGlide::Update() {
    elapsed += Time::deltaTime;
    auto* art = gameObject->GetComponent<SpriteRenderer>();
    if (elapsed < delay) {
        transform().SetPosition(from);
        if (art && hiddenUntilMoment) art->SetEnabled(false);
        return;
    }
    if (!begun) {
        begun = true;
        if (art) art->SetEnabled(true);
        if (atMoment) atMoment();
    }
    const float lap = seconds + rest;
    const float run = elapsed - delay;
    // With passes of 0.9 s and rests of 0.3 s, a run of 1.5 s is in pass 1, a third of the way
    // along before easing.
    const int pass = static_cast<int>(run / lap);
    if (pass >= passes) {
        Finish();
        return;
    }
    // Capped at 1 so the finger stays at `to` during the rest.
    const float t = std::min(1.0f, std::fmod(run, lap) / seconds);
    transform().SetPosition(from + (to - from) * Smooth(t));
}

void HintGlide::Finish() {
    for (Ref<GameObject>& o : companions)
        if (o) GameObject::Destroy(o.Get());
    companions.clear();
    if (label) label->SetActive(false);
    if (!gameObject->destroyRequested) GameObject::Destroy(gameObject);
}

} // namespace mz
