#pragma once
// The built-in sounds as the game plays them, for a sound designer to start from: each catalogue
// entry rendered by the synthesiser with its catalogue volume (and pitch) applied, one loop of a
// looping sound, written as a 16-bit WAV file named after the sound (mizzara --export-sounds DIR).
#include <ostream>
#include <string>

#include "core/Sound.h"
#include "platform/audio/Synth.h"

namespace mz {

class SoundExport {
public:
    // The entry's built-in clip at its catalogue volume and pitch; empty without a recipe.
    static PcmClip AsPlayed(const Sound& entry);
    // Writes DIR/NAME.wav for all 27 sounds, one line each to `report`; 0 when every file was
    // written, 1 otherwise (the reason is in the report).
    static int WriteAll(const std::string& folder, std::ostream& report);
};

} // namespace mz
