/*
 * Brings the quartered mix back to full scale and limits it in place, frame by frame.
 * ChannelVolume and Process must share the same headroom, since one divides by it and the other
 * multiplies it back.
 */
#include "platform/audio/OutputLimiter.h"

#include <algorithm>
#include <cmath>

namespace mz {

int OutputLimiter::ChannelVolume(float volume) {
    // NaN and infinities count as full volume, since clamp would let NaN through.
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    // Volume 0.5 gives 0.5 * 128 / 4 = 16.
    return static_cast<int>(std::lround(v * static_cast<float>(mixerFullVolume) / static_cast<float>(headroom)));
}

// At least one channel, so the step in Process is never zero and its loop ends.
OutputLimiter::OutputLimiter(int channelCount, int sampleRate)
    : channels(std::max(1, channelCount)), limiter(ceiling, std::max(16, sampleRate / 690), 0.08f, sampleRate) {}

void OutputLimiter::Process(int16_t* samples, std::size_t count) {
    // A mixed sample of 8192 becomes 1.0, which is full scale.
    constexpr float scale = static_cast<float>(headroom) / 32768.0f;
    auto out = [](float v) {
        const float s = std::clamp(v * 32768.0f, -32768.0f, 32767.0f);
        return static_cast<int16_t>(std::lround(s));
    };
    const auto step = static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i + step <= count; i += step) {
        // The first two channels decide the gain; further ones (surround) follow it.
        float left = static_cast<float>(samples[i]) * scale;
        float right = channels > 1 ? static_cast<float>(samples[i + 1]) * scale : left;
        limiter.Process(left, right);
        samples[i] = out(left);
        if (channels > 1) samples[i + 1] = out(right);
        for (std::size_t c = 2; c < step; ++c) samples[i + c] = out(static_cast<float>(samples[i + c]) * scale * limiter.Gain());
    }
}

} // namespace mz
