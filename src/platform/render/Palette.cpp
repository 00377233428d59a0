/*
 * Maps a picture's name to a plain colour through a chain of tests where the first match wins.
 */
#include "platform/render/Palette.h"

namespace mz {

std::optional<Color> Palette::FallbackFor(const std::string& sprite) {
    // True only when the name begins with the prefix: rfind from position 0 looks nowhere else.
    auto starts = [&](const char* prefix) { return sprite.rfind(prefix, 0) == 0; };
    if (sprite == "button_primary" || sprite == "button_round" || sprite == "switch_on" || sprite == "level_button" ||
        sprite == "panel_header")
        return primary;
    if (sprite == "button_secondary" || sprite == "button_round_secondary" || sprite == "panel_dark") return secondary;
    if (sprite == "button_danger") return danger;
    // Whole names are compared, so "panel_dark" and "panel_header" do not land here.
    if (sprite == "panel" || sprite == "switch_knob" || starts("icon_")) return white;
    if (sprite == "switch_off" || sprite == "star_empty" || sprite == "level_button_locked") return starEmpty;
    if (sprite == "star_full") return starFull;
    if (sprite == "overlay_black") return black;
    if (sprite == "transition_overlay") return primary;
    if (starts("bg_")) return labBackground;
    return std::nullopt;
}

} // namespace mz
