/*
 * Turns the pointer's down, held and up calls into press, click and drag events on components.
 * PointerDown finds the element hit and stores one press target and one drag target, each the
 * nearest at or above it. PointerHeld and PointerUp work on those stored targets, so a gesture
 * stays with the controls it began on. Once the pointer has moved far enough the press becomes a
 * drag, and no click can follow.
 */
#include "platform/ui/UiLayer.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace mz {
namespace {

// The nearest object wins, so a hit on a button's label leads up to the button. A null obj gives
// null, which lets a missed Raycast be passed straight in.
template <class Interface>
Component* FindHandlerAbove(GameObject* obj) {
    for (GameObject* o = obj; o; o = o->Parent()) {
        for (const auto& c : o->Components())
            if (dynamic_cast<Interface*>(c.get()) && c->Enabled()) return c.get();
    }
    return nullptr;
}

// A Graphic is judged by raycastTarget alone, even if it is also a handler. One enabled component
// that catches is enough for the whole object.
bool CatchesPresses(const GameObject* obj) {
    for (const auto& c : obj->Components()) {
        if (!c->Enabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get())) {
            if (g->raycastTarget) return true;
        } else if (dynamic_cast<const PointerHandler*>(c.get()) || dynamic_cast<const DragHandler*>(c.get())) {
            return true;
        }
    }
    return false;
}

// The third value is the step since last: (30, 40) after (25, 40) gives (5, 0).
PointerEventData Event(Vec2 position, Vec2 press, Vec2 last) { return {position, press, position - last}; }

} // namespace

UiLayer* UiLayer::Ensure(Engine& engine) {
    // current is shared by all engines, so a layer registered with another engine is not reused.
    if (UiLayer* layer = current.Get(); layer && layer->registeredWith == &engine) return layer;
    GameObject* obj = engine.CreateObject("EventSystem");
    engine.DontDestroyOnLoad(obj);
    UiLayer* layer = obj->AddComponent<UiLayer>();
    engine.AddPointerLayer(layer);
    layer->registeredWith = &engine;
    current = layer;
    return layer;
}

UiLayer::~UiLayer() {
    // The stored pointer is compared with the live engine before it is followed, as that engine
    // may be gone or replaced by now.
    if (registeredWith && Engine::Exists() && &Engine::Get() == registeredWith) registeredWith->RemovePointerLayer(this);
}

GameObject* UiLayer::Raycast(Engine& engine, Vec2 screen) {
    return Canvas::TopmostAt(engine, screen, CatchesPresses);
}

bool UiLayer::PointerDown(Vec2 screen) {
    // Ends a gesture that got no PointerUp, before its targets are overwritten.
    Cancel();
    GameObject* hit = Raycast(*gameObject->engine, screen);
    if (!hit) return false;
    pressPosition = lastPosition = screen;
    clickTarget = FindHandlerAbove<PointerHandler>(hit);
    dragTarget = FindHandlerAbove<DragHandler>(hit);
    if (auto* h = dynamic_cast<PointerHandler*>(clickTarget.Get())) h->OnPointerDown(Event(screen, pressPosition, screen));
    return true;
}

void UiLayer::PointerHeld(Vec2 screen) {
    if (screen == lastPosition && !dragging) {
        return;
    }
    Vec2 last = lastPosition;
    // With the default threshold of 10, a move from (100, 100) to (106, 108) is exactly 10 pixels
    // and starts the drag.
    if (!dragging && dragTarget && Vec2::Distance(screen, pressPosition) >= dragThreshold) {
        dragging = true;
        if (auto* h = dynamic_cast<PointerHandler*>(clickTarget.Get())) h->OnPointerUp(Event(screen, pressPosition, last));
        // Without this, PointerHeld would go on treating the control as pressed.
        clickTarget = nullptr;
        if (auto* d = dynamic_cast<DragHandler*>(dragTarget.Get())) d->OnBeginDrag(Event(screen, pressPosition, last));
    }
    if (dragging) {
        if (screen != last)
            if (auto* d = dynamic_cast<DragHandler*>(dragTarget.Get())) d->OnDrag(Event(screen, pressPosition, last));
    } else if (auto* sel = dynamic_cast<Selectable*>(clickTarget.Get())) {
        sel->SetPointerOver(FindHandlerAbove<PointerHandler>(Raycast(*gameObject->engine, screen)) == sel);
    }
    lastPosition = screen;
}

void UiLayer::PointerUp(Vec2 screen) {
    Vec2 last = lastPosition;
    if (dragging) {
        if (auto* d = dynamic_cast<DragHandler*>(dragTarget.Get())) d->OnEndDrag(Event(screen, pressPosition, last));
    } else if (Component* target = clickTarget.Get()) {
        auto* h = dynamic_cast<PointerHandler*>(target);
        h->OnPointerUp(Event(screen, pressPosition, last));
        // A click needs the release over the same control, still shown.
        GameObject* hit = Raycast(*gameObject->engine, screen);
        // clickTarget is tested again because OnPointerUp has run since target was read.
        if (clickTarget && hit && FindHandlerAbove<PointerHandler>(hit) == target && target->IsActiveAndEnabled())
            h->OnPointerClick(Event(screen, pressPosition, last));
    }
    clickTarget = nullptr;
    dragTarget = nullptr;
    dragging = false;
}

// Closes the gesture at the last known position with a zero step and no click. With nothing
// pressed it calls no handler.
void UiLayer::Cancel() {
    if (auto* h = dynamic_cast<PointerHandler*>(clickTarget.Get())) h->OnPointerUp(Event(lastPosition, pressPosition, lastPosition));
    if (dragging)
        if (auto* d = dynamic_cast<DragHandler*>(dragTarget.Get())) d->OnEndDrag(Event(lastPosition, pressPosition, lastPosition));
    clickTarget = nullptr;
    dragTarget = nullptr;
    dragging = false;
}

} // namespace mz
