/*
 * Keeps a switch's state and look in step: the two setters change the state, and Update moves the
 * knob a little each frame towards the side isOn names. ApplyLook rewrites the track sprite and
 * the knob's placement each time, so outside changes to those do not last.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace mz {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    // An inactive switch gets no updates to finish the slide, so the knob jumps to its end.
    ApplyLook(!IsActiveAndEnabled());
    if (onValueChanged) {
        // The copy keeps the callable alive if the handler rebinds onValueChanged while it runs.
        auto call = onValueChanged;
        call(isOn);
    }
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ApplyLook(!IsActiveAndEnabled());
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (interactable && IsActiveAndEnabled()) SetIsOn(!isOn);
}

void Toggle::OnEnable() { ApplyLook(true); }

void Toggle::Update() { ApplyLook(false); }

void Toggle::ApplyLook(bool snap) {
    float goal = isOn ? 1.0f : 0.0f;
    if (snap || knobSlideSeconds <= 0.0f) {
        knobPosition = goal;
    } else {
        float step = Time::unscaledDeltaTime / knobSlideSeconds;
        // Clamping to the goal stops overshoot: with 0.12 s to cross, a 0.03 s frame moves 0.25,
        // so four frames complete it.
        knobPosition = goal > knobPosition ? std::min(goal, knobPosition + step) : std::max(goal, knobPosition - step);
    }
    if (auto* track = GetComponent<Image>()) track->sprite = isOn ? onSprite : offSprite;
    if (RectTransform* k = knob.Get()) {
        // The knob is as tall as the track and slides between its two ends.
        auto* own = GetComponent<RectTransform>();
        Vec2 size = own ? own->sizeDelta : Vec2{200.0f, 100.0f};
        if (size.x <= 0.0f || size.y <= 0.0f) return;
        // Half the knob's width as a fraction of the track: a 200 x 100 track gives 0.25, so the
        // knob's centre runs from 0.25 to 0.75 and its edges meet the track's ends.
        float half = std::min(0.5f, size.y / (2.0f * size.x));
        // Smoothstep: the knob starts and stops gently, while knobPosition itself stays linear in
        // time.
        float ease = knobPosition * knobPosition * (3.0f - 2.0f * knobPosition);
        k->SetAnchor({half + (1.0f - 2.0f * half) * ease, 0.5f});
        k->pivot = {0.5f, 0.5f};
        k->anchoredPosition = {};
        k->sizeDelta = {size.y, size.y};
    }
}

void Toggle::AddToDump(nlohmann::json& out) const {
    Selectable::AddToDump(out);
    out["isOn"] = isOn;
}

} // namespace mz
