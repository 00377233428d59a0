#pragma once
// A look-ahead peak limiter for stereo frames: it turns the gain down just before a peak would
// pass the ceiling and lets it recover smoothly afterwards, so loud overlaps are squeezed instead
// of clipped. Below the ceiling it passes the sound through untouched, only delayed. Used on the
// mixed output of the sound card and when the synthesiser masters a clip.
#include <cstddef>
#include <vector>

namespace mz {

class PeakLimiter {
public:
    // ceiling: the largest magnitude let out (1 = full scale); lookahead in frames; release in
    // seconds for the gain to win back most of a reduction, at sampleRate frames per second.
    PeakLimiter(float ceiling, int lookahead = 64, float release = 0.08f, int sampleRate = 44100);

    // Takes one frame in and gives the frame of `Latency()` frames ago back, limited.
    void Process(float& left, float& right);
    int Latency() const { return lookahead; }
    // The gain applied to the frame last given back (1 = untouched).
    float Gain() const { return lastGain; }

private:
    float ceiling = 1.0f;
    int lookahead = 64;
    float releaseStep = 0.001f;
    // The signal waiting for its gain, and the gains needed by the frames ahead.
    std::vector<float> delayLeft;
    std::vector<float> delayRight;
    std::vector<float> smoothed; // the last lookahead + 1 held gains, summed into smoothedSum
    double smoothedSum = 0.0;
    std::size_t position = 0;
    // Sliding minimum of the needed gains over the last lookahead + 1 frames.
    std::vector<std::pair<std::size_t, float>> window;
    std::size_t windowHead = 0;
    std::size_t frame = 0;
    float held = 1.0f;
    float lastGain = 1.0f;
};

} // namespace mz
