#pragma once
// The built-in sounds as the game plays them, for a sound designer to start from: each catalogue
// entry rendered by the synthesiser with its catalogue volume (and pitch) applied, one loop of a
// looping sound, written as a 16-bit WAV file named after the sound (mizzara --export-sounds DIR).
#include <functional>
#include <ostream>
#include <string>

#include "core/Sound.h"
#include "platform/audio/Synth.h"

namespace mz {

class SoundExport {
public:
    using Renderer = std::function<PcmClip(const std::string& name)>;

    // The entry's clip (as the renderer gives it, the synthesiser by default) at its catalogue
    // volume and pitch; empty without a recipe.
    static PcmClip AsPlayed(const Sound& entry, const Renderer& render = {});
    // Writes DIR/NAME.wav for all 27 sounds, one line each to `report`; 0 when every file was
    // written, 1 otherwise (the reason is in the report).
    static int WriteAll(const std::string& folder, std::ostream& report, const Renderer& render = {});
};

} // namespace mz
