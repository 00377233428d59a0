#include "platform/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace mz {

PeakLimiter::PeakLimiter(float ceilingLevel, int lookaheadFrames, float releaseSeconds, int sampleRate)
    : ceiling(std::max(1e-6f, ceilingLevel)), lookahead(std::max(1, lookaheadFrames)),
      releaseStep(1.0f - std::exp(-1.0f / (std::max(1e-3f, releaseSeconds) * static_cast<float>(sampleRate)))),
      delayLeft(static_cast<std::size_t>(lookahead), 0.0f), delayRight(static_cast<std::size_t>(lookahead), 0.0f),
      smoothed(static_cast<std::size_t>(lookahead) + 1, 1.0f), smoothedSum(static_cast<double>(lookahead) + 1.0) {
    window.reserve(static_cast<std::size_t>(lookahead) * 2 + 4);
}

void PeakLimiter::Process(float& left, float& right) {
    const std::size_t span = static_cast<std::size_t>(lookahead) + 1;
    // The gain this incoming frame needs.
    const float peak = std::max(std::abs(left), std::abs(right));
    const float needed = peak > ceiling ? ceiling / peak : 1.0f;

    // Sliding minimum over the incoming frame and the lookahead frames before it.
    while (window.size() > windowHead && window.back().second >= needed) window.pop_back();
    window.emplace_back(frame, needed);
    while (window[windowHead].first + span <= frame) ++windowHead;
    if (windowHead > 256) {
        window.erase(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(windowHead));
        windowHead = 0;
    }
    const float lowest = window[windowHead].second;

    // Falls at once to what the frames ahead need, recovers slowly.
    held = std::min(lowest, held + (1.0f - held) * releaseStep);

    // The average of the held gains of the last span frames: every one of them was at most the
    // gain the delayed frame needs, so the average is too, and it moves without steps.
    const std::size_t slot = frame % span;
    smoothedSum += static_cast<double>(held) - smoothed[slot];
    smoothed[slot] = held;
    if (slot == 0) { // summed afresh now and then, so rounding cannot creep over a long run
        smoothedSum = 0.0;
        for (float g : smoothed) smoothedSum += g;
    }
    const float gain = std::min(1.0f, static_cast<float>(smoothedSum / static_cast<double>(span)));

    const std::size_t at = position;
    const float outLeft = delayLeft[at] * gain;
    const float outRight = delayRight[at] * gain;
    delayLeft[at] = left;
    delayRight[at] = right;
    position = (position + 1) % delayLeft.size();
    ++frame;
    lastGain = gain;
    left = outLeft;
    right = outRight;
}

} // namespace mz
