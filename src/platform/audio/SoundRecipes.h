#pragma once
// The built-in voice of every catalogue sound: how the synthesiser renders each of the 27 names,
// from the menu theme to the sneeze. Used when no recording of that name is in assets/audio.
#include <string>
#include <vector>

#include "platform/audio/Synth.h"

namespace mz {

class SoundRecipes {
public:
    // Every built-in clip is mastered to this loudness: an effect over its loudest 400 ms, a theme
    // over its whole loop (LUFS, ITU-R BS.1770). The catalogue's volumes then set the balance.
    static constexpr float effectLoudness = -16.0f;
    static constexpr float themeLoudness = -16.0f;
    static constexpr float peakCeiling = -1.0f; // dBFS
    // The 27 catalogue names, music first, in the catalogue's order.
    static const std::vector<std::string>& Names();
    static bool Has(const std::string& name);
    // The four themes.
    static bool IsMusic(const std::string& name);
    // Clips whose end runs straight into their start: the themes, the siren and the virus bubbling.
    static bool IsSeamlessLoop(const std::string& name);
    // Renders the sound, mastered, the same samples every time; empty for a name without a recipe.
    // A theme may open with a part that plays once before its loop (PcmClip::loopStart). Asked for
    // packed, the sound comes as PcmClip::packed: the same frames in a third of the memory, and
    // for a theme no buffer of its whole 16-bit frames while it is made.
    static PcmClip Render(const std::string& name, bool packed = false);
};

} // namespace mz
