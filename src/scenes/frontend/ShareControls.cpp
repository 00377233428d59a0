/*
 * Builds a share button in two steps: the button starts without a handler, because its click needs
 * the ShareButton that can only be added once the button's object exists.
 */
#include "scenes/frontend/ShareControls.h"

#include "platform/ui/Button.h"
#include "scenes/frontend/FrontEndParts.h"
#include "ui/frontend/ShareButton.h"

namespace mz {

ShareButton* AddScoreShareButton(GameObject* parent, const UiLayout& layout, ButtonStyle style) {
    Button* button = UiBuilder::CreateIconButton(parent, "ShareScoreButton", "icon_share", "ShareScreenshotPress", nullptr, layout, style);
    auto* share = button->gameObject->AddComponent<ShareButton>();
    button->onClick = frontend::Call(share, &ShareButton::ShareScreenshotPress);
    return share;
}

} // namespace mz
