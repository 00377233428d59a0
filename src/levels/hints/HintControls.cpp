/*
 * Assembles the hint controls under the play area and returns pointers to the parts that callers
 * work with later. The penalty label and the card start inactive: HintPrice switches the label on
 * when it charges, while the card is left to the caller.
 */
#include "levels/hints/HintControls.h"

#include "levels/hints/HintPrice.h"
#include "platform/render/Palette.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace mz {

HintControlParts HintControls::Build(GameObject* playArea, std::function<void()> onClick) {
    HintControlParts parts;
    parts.price = playArea->AddComponent<HintPrice>();
    // The bytes are the UTF-8 minus sign. The literal is split because a "5" directly after \x92
    // would be read as another digit of the hex escape.
    Text* penalty = UiBuilder::CreateText(playArea, "hintPenalty", "\xE2\x88\x92" "5", UiLayout::Anchored({1.0f, 0.0f}, {-180.0f, 280.0f}, {450.0f, 90.0f}), 72.0f,
                                          Palette::danger, true);
    parts.price->hintPenalty = penalty->gameObject;
    penalty->gameObject->SetActive(false);
    parts.button = UiBuilder::CreateIconButton(playArea, "HintButton", "icon_hint", "ShowHint", std::move(onClick),
                                               UiLayout::Anchored({1.0f, 0.0f}, {-26.0f, 206.0f}, {150.0f, 150.0f}), ButtonStyle::RoundSecondary);

    // The words lie over the play, so they must let every press through to it.
    Image* card = UiBuilder::CreatePanel(playArea, "hintCard", UiLayout::Anchored({0.5f, 0.0f}, {0.0f, 420.0f}, {940.0f, 120.0f}), "panel_dark");
    card->raycastTarget = false;
    parts.card = card->gameObject;
    parts.words = UiBuilder::CreateText(parts.card, "hintText", "", UiLayout::Fill(30.0f, 10.0f, 30.0f, 10.0f), 48.0f, Palette::white, true);
    parts.words->raycastTarget = false;
    parts.card->SetActive(false);
    return parts;
}

} // namespace mz
