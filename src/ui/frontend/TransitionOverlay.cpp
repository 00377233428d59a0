#include "ui/frontend/TransitionOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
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
    if (kind == Kind::Entry && !exitPrepared && Progress() >= 1.0f) PrepareExitWipe();
}

void TransitionOverlay::PrepareExitWipe() {
    exitPrepared = true;
    auto* image = GetComponent<Image>();
    if (!image || !Engine::Exists() || !Engine::Get().Renderer()) return;
    // The exit wipe covers the screen's width and its height plus the edge (see Apply).
    const Rect screen = RectTransform::PlacementOf(gameObject->Parent()).rect;
    Engine::Get().Renderer()->KeepPictureReady(image->sprite, static_cast<int>(std::lround(screen.w)),
                                               static_cast<int>(std::lround(screen.h + ExitEdgePixels(screen.h))));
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
        // From just below the screen's bottom edge to covering it. The picture's wavy leading edge
        // (its top 200 of 1920) is see-through in places: the wipe grows by that much and ends with
        // the edge above the screen, so the old screen is covered whole. Worked out in the screen's
        // pixels and kept on whole ones, so the wipe is one steady size the picture is made at.
        const UiPlacement parent = RectTransform::PlacementOf(gameObject->Parent());
        const float k = parent.scale > 0.0f ? parent.scale : 1.0f;
        const float edge = ExitEdgePixels(parent.rect.h);
        const float top = std::round(parent.rect.y + (1.0f - s) * (parent.rect.h + edge) - edge);
        rect->sizeDelta.y = edge / k;
        rect->anchoredPosition = {0.0f, (top - parent.rect.y + 0.5f * edge) / k};
    }
}

float TransitionOverlay::ExitEdgePixels(float screenHeight) {
    return std::ceil(screenHeight / (1.0f - kEdgeShare)) - std::round(screenHeight);
}

} // namespace mz
