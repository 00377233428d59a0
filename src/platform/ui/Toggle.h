#pragma once
// An on/off switch. Its change handler runs whenever its state changes: tapping flips it, and
// SetIsOn from code runs the handler too, but only when the state really changes. The look swaps
// the track picture (switch_on / switch_off) and slides the knob to the on (right) or off side.
#include <functional>
#include <string>

#include "platform/ui/Selectable.h"

namespace mz {

class Image;
class RectTransform;

class Toggle : public Selectable {
public:
    // Runs with the new state after every change.
    std::function<void(bool)> onValueChanged;
    std::string onSprite = "switch_on";
    std::string offSprite = "switch_off";
    // The knob that slides; optional.
    Ref<RectTransform> knob;
    // Seconds of real time the knob takes to cross.
    float knobSlideSeconds = 0.12f;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);
    // Changes the state without running the handler.
    void SetIsOnWithoutNotify(bool on);
    void Bind(std::string handlerName, std::function<void(bool)> call) {
        handler = std::move(handlerName);
        onValueChanged = std::move(call);
    }

    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override;
    void Update() override;
    void AddToDump(nlohmann::json& out) const override;

private:
    void ApplyLook(bool snap);

    bool isOn = false;
    // 0 = knob on the off side, 1 = on the on side.
    float knobPosition = 0.0f;
};

} // namespace mz
