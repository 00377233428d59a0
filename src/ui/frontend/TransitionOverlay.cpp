#include "ui/frontend/TransitionOverlay.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace mz {
namespace {

// The share of the wipe picture's height taken by its wavy leading edge.
constexpr float kEdgeShare = 200.0f / 1920.0f;

float Smooth(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

} // namespace

void TransitionOverlay::OnEnable() {
    elapsed = 0.0f;
    exiting = kind == Kind::Exit;
    if (auto* image = GetComponent<Image>()) image->raycastTarget = false;
    Apply();
}

float TransitionOverlay::Progress() const { return seconds > 0.0f ? std::clamp(elapsed / seconds, 0.0f, 1.0f) : 1.0f; }

void TransitionOverlay::LateUpdate() {
    if (kind == Kind::Board && !exiting) {
        auto* anim = GetComponent<Animator>();
        if (anim && anim->GetBool("transitionExit")) {
            exiting = true;
            elapsed = 0.0f;
        }
    }
    elapsed += Time::deltaTime;
    Apply();
}

void TransitionOverlay::Apply() {
    auto* image = GetComponent<Image>();
    auto* rect = GetComponent<RectTransform>();
    const float s = Smooth(Progress());
    if (!exiting) {
        if (image) image->color.a = static_cast<std::uint8_t>(255.0f * (1.0f - s));
        if (rect) {
            rect->anchoredPosition = {0.0f, 0.0f};
            rect->sizeDelta.y = 0.0f;
        }
        return;
    }
    if (image) image->color.a = 255;
    if (rect) {
        // From just below the screen's bottom edge to covering it, in reference pixels. The picture's
        // wavy leading edge (its top 200 of 1920) is see-through in places: the wipe grows by that
        // much and ends with the edge above the screen, so the old screen is covered whole.
        float scale = Canvas::DefaultScaleFactor();
        float screenHeight = scale > 0.0f ? static_cast<float>(Screen::height) / scale : 1920.0f;
        const float edge = screenHeight * kEdgeShare / (1.0f - kEdgeShare);
        rect->sizeDelta.y = edge;
        rect->anchoredPosition = {0.0f, (1.0f - s) * (screenHeight + edge) - edge * 0.5f};
    }
}

} // namespace mz
