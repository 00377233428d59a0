#pragma once
// The last stage before the sound card. The mixer adds the channels up in 16 bits and clips what
// goes over, so every channel is mixed a quarter as loud (12 dB of headroom: four sounds at full
// scale still fit); this stage brings the mix back up and holds its peaks under -1 dBFS with the
// look-ahead limiter. One sound alone passes unchanged; loud overlaps are squeezed, never clipped.
#include <cstddef>
#include <cstdint>

#include "platform/audio/PeakLimiter.h"

namespace mz {

class OutputLimiter {
public:
    static constexpr int headroom = 4;         // channels mix at 1/headroom of their volume
    static constexpr float ceiling = 0.891f;   // largest output, of full scale (-1 dBFS)
    static constexpr int mixerFullVolume = 128; // the mixer's volume scale

    // The mixer's volume (0..128) for a source volume 0..1, headroom included.
    static int ChannelVolume(float volume);

    explicit OutputLimiter(int channels = 2, int sampleRate = 44100);
    // The mixed stream in place: interleaved 16-bit samples, a whole number of frames.
    void Process(int16_t* samples, std::size_t count);
    // Frames the output is held back to see peaks coming.
    int Latency() const { return limiter.Latency(); }

private:
    int channels = 2;
    PeakLimiter limiter;
};

} // namespace mz
