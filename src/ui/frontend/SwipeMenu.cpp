/*
 * Keeps the panel's resting place apart from where the panel is drawn: a drag offsets the panel
 * from it, and a release picks the new resting place and starts a coroutine that eases the panel
 * there. Start must record the resting place and screen size first, since both drag handlers
 * rescale from them.
 */
#include "ui/frontend/SwipeMenu.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace mz {

void SwipeMenu::Start() {
    panelLocation = PanelPosition();
    screenSize = {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

void SwipeMenu::FollowScreenSize() {
    const Vec2 now{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    if (now == screenSize || screenSize.x <= 0.0f || screenSize.y <= 0.0f) {
        screenSize = now;
        return;
    }
    // A resting x of -540 on a 1080 wide screen becomes -960 at 1920.
    panelLocation = {panelLocation.x * now.x / screenSize.x, panelLocation.y * now.y / screenSize.y};
    screenSize = now;
}

void SwipeMenu::OnDrag(const PointerEventData& data) {
    FollowScreenSize();
    float difference = data.pressPosition.x - data.position.x;
    SetPanelPosition(panelLocation - Vec2{difference, 0.0f});
}

void SwipeMenu::OnEndDrag(const PointerEventData& data) {
    FollowScreenSize();
    const float width = static_cast<float>(Screen::width);
    // Positive for a swipe to the left: pressed at 800 and released at 500 on a width of 1080
    // gives about 0.28, enough for the next page.
    float percentage = width > 0.0f ? (data.pressPosition.x - data.position.x) / width : 0.0f;
    if (std::fabs(percentage) >= percentThreshold) {
        Vec2 newLocation = panelLocation;
        if (percentage > 0.0f && currentPage < totalPages) {
            ++currentPage;
            newLocation += Vec2{-width, 0.0f};
        } else if (percentage < 0.0f && currentPage > 1) {
            --currentPage;
            newLocation += Vec2{width, 0.0f};
        }
        StartCoroutine(SmoothMove(PanelPosition(), newLocation, easing));
        // Set at once, not when the movement ends, so the next swipe counts from the target. On
        // the first or last page it may be unchanged, and the panel eases back.
        panelLocation = newLocation;
    } else {
        StartCoroutine(SmoothMove(PanelPosition(), panelLocation, easing));
    }
}

Sequence SwipeMenu::SmoothMove(Vec2 startpos, Vec2 endpos, float seconds) {
    float t = 0.0f;
    while (t <= 1.0f) {
        // The loop ends only after t passes 1, and the clamp makes the final step land on endpos.
        // A duration of zero gets there in the first step.
        t += seconds > 0.0f ? Time::deltaTime / seconds : 1.0f;
        float u = std::clamp(t, 0.0f, 1.0f);
        float s = 3.0f * u * u - 2.0f * u * u * u;
        SetPanelPosition(startpos + (endpos - startpos) * s);
        co_await NextFrame{};
    }
}

Vec2 SwipeMenu::PanelPosition() const {
    auto* rect = GetComponent<RectTransform>();
    return rect ? rect->ScreenPosition() : Vec2{};
}

void SwipeMenu::SetPanelPosition(Vec2 screen) {
    if (auto* rect = GetComponent<RectTransform>()) rect->SetScreenPosition(screen);
}

} // namespace mz
