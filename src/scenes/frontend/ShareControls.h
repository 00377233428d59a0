#pragma once
// The share button as any screen places it: a round share icon that captures the screen as it is
// ("Mizzara Score Image.png") and opens the share sheet. The level-complete panels and the level
// selections carry one.
#include "platform/ui/UiBuilder.h"

namespace mz {

class ShareButton;

// Adds the button under `parent` (named "ShareScoreButton", bound to "ShareScreenshotPress") with
// its ShareButton on the same object, and returns that ShareButton.
ShareButton* AddScoreShareButton(GameObject* parent, const UiLayout& layout, ButtonStyle style = ButtonStyle::Round);

} // namespace mz
