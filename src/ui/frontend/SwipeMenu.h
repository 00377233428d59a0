#pragma once
// A panel of pages side by side that the player swipes horizontally: the panel follows the finger
// while it drags, and on release settles on the next or previous page when the swipe covered
// enough of the screen's width, else back on its page. The object needs a RectTransform; its pages
// lie one screen width apart. Positions are in screen pixels.
#include "platform/core/GameObject.h"
#include "platform/ui/PointerEvents.h"

namespace mz {

class SwipeMenu : public Component, public DragHandler {
public:
    // Fraction of the screen width a swipe must cover to turn the page.
    float percentThreshold = 0.2f;
    // Seconds of scaled time the settling movement takes.
    float easing = 0.5f;
    int totalPages = 1;

    void Start() override;

    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

    int CurrentPage() const { return currentPage; }
    Vec2 PanelLocation() const { return panelLocation; }

private:
    Sequence SmoothMove(Vec2 startpos, Vec2 endpos, float seconds);
    Vec2 PanelPosition() const;
    void SetPanelPosition(Vec2 screen);
    // A desktop window can change size between swipes: the resting place, in pixels, is scaled
    // with the screen so the pages still lie one screen width apart.
    void FollowScreenSize();

    Vec2 panelLocation{};
    Vec2 screenSize{};
    int currentPage = 1;
};

} // namespace mz
