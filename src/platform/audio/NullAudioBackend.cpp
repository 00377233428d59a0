/*
 * Moves each source between stopped, playing and paused, never setting both flags at once.
 */
#include "platform/audio/NullAudioBackend.h"

namespace mz {

void NullAudioSource::Play() {
    playing = true;
    paused = false;
    ++playCount;
}

// Clears the pause too, so UnPause after Stop does nothing.
void NullAudioSource::Stop() {
    playing = false;
    paused = false;
}

void NullAudioSource::Pause() {
    if (!playing) return;
    playing = false;
    paused = true;
}

void NullAudioSource::UnPause() {
    if (!paused) return;
    paused = false;
    playing = true;
}

} // namespace mz
