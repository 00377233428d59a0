/*
 * Lays rectangles out again on every late update from the current screen size, so a resized window
 * changes layout without any event. Both components share one helper and one width test, and the
 * backdrop also switches its picture's cover mode and its side objects.
 */
#include "ui/frontend/PortraitColumn.h"

#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace mz {
namespace {

// Over the centred 1080 x 1920 column, or over the whole parent.
void Lay(RectTransform* rect, bool column) {
    if (!rect) return;
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {0.0f, 0.0f};
    if (column) {
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->sizeDelta = {1080.0f, 1920.0f};
    } else {
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {1.0f, 1.0f};
        rect->sizeDelta = {0.0f, 0.0f};
    }
}

} // namespace

bool PortraitColumn::Wide() {
    // Multiplied across instead of divided, so a zero height does no harm. At height 1920 the
    // limit is a width of 1101.6.
    return static_cast<float>(Screen::width) * 16.0f > static_cast<float>(Screen::height) * 9.0f * 1.02f;
}

void ColumnFit::LateUpdate() { Lay(GetComponent<RectTransform>(), PortraitColumn::Wide()); }

void BackdropFit::LateUpdate() {
    const bool wide = PortraitColumn::Wide();
    Lay(GetComponent<RectTransform>(), wide);
    if (auto* image = GetComponent<Image>()) image->coverArea = !wide;
    for (const Ref<GameObject>& side : sides)
        if (side && side->ActiveSelf() != wide) side->SetActive(wide);
}

} // namespace mz
