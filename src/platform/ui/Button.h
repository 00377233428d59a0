#pragma once
// A push button: a click (press and release over it) runs onClick while it is interactable.
// It records the name of the handler it is bound to, which scripts use to find it.
#include <functional>

#include "platform/ui/Selectable.h"

namespace mz {

class Button : public Selectable {
public:
    std::function<void()> onClick;

    // Binds the handler name and the call in one step.
    void Bind(std::string handlerName, std::function<void()> call) {
        handler = std::move(handlerName);
        onClick = std::move(call);
    }
    // Runs onClick as a click would: only while interactable, enabled and shown.
    void Click();

    void OnPointerClick(const PointerEventData&) override { Click(); }
};

} // namespace mz
