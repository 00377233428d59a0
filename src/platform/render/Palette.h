#pragma once
// The game's one palette, so that every screen drawn in parallel still looks like one game, and the
// plain stand-in colour of each user-interface picture when its SVG file is missing.
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace mz {

struct Palette {
    static constexpr Color labBackground{0xE8, 0xF4, 0xF8, 255};
    static constexpr Color wall{0xB7, 0xD3, 0xDF, 255};
    static constexpr Color floor{0x6C, 0x8E, 0xA4, 255};
    static constexpr Color outline{0x1D, 0x35, 0x57, 255};
    static constexpr Color white{255, 255, 255, 255};
    static constexpr Color black{0, 0, 0, 255};
    static constexpr Color board{0x34, 0x49, 0x5E, 255};
    static constexpr Color tile{0x8D, 0x99, 0xAE, 255};
    static constexpr Color redTile{0xE6, 0x39, 0x46, 255};
    static constexpr Color redButton{0xD6, 0x28, 0x28, 255};
    static constexpr Color virus{0x6C, 0xC0, 0x4A, 255};
    static constexpr Color virusSpikes{0x3E, 0x8E, 0x2E, 255};
    static constexpr Color primary{0x2A, 0x9D, 0x8F, 255};
    static constexpr Color secondary{0x26, 0x46, 0x53, 255};
    static constexpr Color danger{0xE7, 0x6F, 0x51, 255};
    static constexpr Color starFull{0xFF, 0xC3, 0x00, 255};
    static constexpr Color starEmpty{0xCE, 0xD4, 0xDA, 255};

    // The colour of the plain rounded rectangle that stands in for a missing user-interface
    // picture (buttons, panels, switch, stars, icons, overlays); nothing for other names.
    static std::optional<Color> FallbackFor(const std::string& sprite);
};

// Channel-wise product of two colours (a tint applied to a colour).
constexpr Color MultiplyColor(Color a, Color b) {
    return Color{static_cast<std::uint8_t>((a.r * b.r + 127) / 255), static_cast<std::uint8_t>((a.g * b.g + 127) / 255),
                 static_cast<std::uint8_t>((a.b * b.b + 127) / 255), static_cast<std::uint8_t>((a.a * b.a + 127) / 255)};
}

} // namespace mz
