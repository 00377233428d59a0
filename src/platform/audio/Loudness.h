#pragma once
// How loud a stereo sound is to a listener, measured the broadcast way (ITU-R BS.1770): the
// signal is K-weighted (a high-pass below 40 Hz and a shelf that lifts the highs, as the ear
// does) and its mean power is given in LUFS. The synthesiser masters every built-in clip with it.
#include <vector>

namespace mz {

class Loudness {
public:
    // LUFS of the loudest 400 ms window (windows every 10 ms; a clip shorter than a window is
    // measured as if followed by silence): how loud a short effect seems.
    static double LoudestMomentary(const std::vector<float>& left, const std::vector<float>& right, int sampleRate);
    // Gated LUFS of the whole clip (400 ms blocks overlapping by 75 %, the -70 LUFS and the
    // relative -10 LU gates): how loud a theme seems over its loop. A looping clip's blocks wrap.
    static double Integrated(const std::vector<float>& left, const std::vector<float>& right, int sampleRate,
                             bool looping);
    // The K-weighted power of each frame, both channels summed.
    static std::vector<double> WeightedPower(const std::vector<float>& left, const std::vector<float>& right,
                                             int sampleRate, bool looping);
    static constexpr double silence = -120.0; // LUFS given for a silent clip
};

} // namespace mz
