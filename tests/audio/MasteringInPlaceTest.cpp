// The echo, the limiter and the loudness meter work on a minute of music without a second copy of
// it; here each is held against the plain way that copies the whole sound first, on shapes where
// working in place is easy to get wrong: repeats that wrap round a loop (several times round a short
// one), a loop shorter than the limiter's look-ahead, and sounds that do not loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/Loudness.h"
#include "platform/audio/PeakLimiter.h"
#include "platform/audio/Synth.h"

namespace mz {
namespace {

struct Stereo {
    std::vector<float> left, right;
};

Stereo Copy(const Synth& synth) { return {synth.Left(), synth.Right()}; }

// The echo as it is written with dry copies of the whole sound.
void EchoByCopy(Stereo& s, bool looping, float delaySeconds, float feedback, float mix) {
    const auto size = static_cast<int64_t>(s.left.size());
    const auto delay = static_cast<int64_t>(std::llround(delaySeconds * Synth::sampleRate));
    if (delay <= 0 || delay >= size * 4) return;
    const Stereo dry = s;
    float level = mix;
    for (int repeat = 1; level > 0.01f && repeat < 16; ++repeat, level *= feedback) {
        const bool crossed = repeat % 2 == 1;
        const std::vector<float>& fromL = crossed ? dry.right : dry.left;
        const std::vector<float>& fromR = crossed ? dry.left : dry.right;
        const int64_t shift = delay * repeat;
        int64_t source = looping ? ((-shift) % size + size) % size : -shift;
        for (int64_t i = 0; i < size; ++i, ++source) {
            if (source >= size) source = 0;
            if (source < 0) continue;
            s.left[static_cast<std::size_t>(i)] += fromL[static_cast<std::size_t>(source)] * level;
            s.right[static_cast<std::size_t>(i)] += fromR[static_cast<std::size_t>(source)] * level;
        }
    }
}

// The limiter reading from a dry copy and writing the limited frames into the sound.
void LimitByCopy(Stereo& s, bool looping, float ceilingDb) {
    PeakLimiter limiter(std::pow(10.0f, ceilingDb / 20.0f));
    const std::size_t size = s.left.size();
    const auto latency = static_cast<std::size_t>(limiter.Latency());
    if (looping)
        for (std::size_t i = 0; i < size; ++i) {
            float l = s.left[i], r = s.right[i];
            limiter.Process(l, r);
        }
    const Stereo dry = s;
    for (std::size_t i = 0; i < size + latency; ++i) {
        float l = 0.0f, r = 0.0f;
        if (looping || i < size) l = dry.left[i % size], r = dry.right[i % size];
        limiter.Process(l, r);
        if (i >= latency && (looping || i - latency < size)) {
            s.left[(i - latency) % size] = l;
            s.right[(i - latency) % size] = r;
        }
    }
}

// The gated loudness from the power of every frame and their running sums, all held at once.
double IntegratedByCopy(const Stereo& s, bool looping) {
    const std::vector<double> power = Loudness::WeightedPower(s.left, s.right, Synth::sampleRate, looping);
    const std::size_t n = power.size();
    const auto block = static_cast<std::size_t>(0.4 * Synth::sampleRate);
    const std::size_t hop = block / 4;
    std::vector<double> prefix(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + power[i];
    auto sum = [&](std::size_t from, std::size_t count) {
        double total = 0.0;
        while (count > 0) {
            const std::size_t take = std::min(count, n - from);
            total += prefix[from + take] - prefix[from];
            count -= take;
            from = 0;
        }
        return total;
    };
    std::vector<double> blocks;
    const std::size_t last = looping ? n : (n > block ? n - block : 0);
    for (std::size_t start = 0; start <= last && (start < n || blocks.empty()); start += hop) {
        if (looping && start >= n) break;
        blocks.push_back(sum(start, looping ? block : std::min(block, n - start)) / static_cast<double>(block));
    }
    auto lufs = [](double p) { return p > 1e-12 ? -0.691 + 10.0 * std::log10(p) : Loudness::silence; };
    auto gatedMean = [&](double threshold) {
        double total = 0.0;
        int count = 0;
        for (double b : blocks)
            if (lufs(b) > threshold) total += b, ++count;
        return count > 0 ? total / count : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) return Loudness::silence;
    return lufs(gatedMean(lufs(absolute) - 10.0));
}

// Loud, uneven notes on both sides, some running over the end (round to the start of a loop).
Synth Fixture(float seconds, bool looping) {
    Synth synth(seconds, looping);
    for (int i = 0; i < 12; ++i)
        synth.Add({.wave = i % 3 ? Wave::Saw : Wave::Noise, .start = seconds * static_cast<float>(i) / 10.0f,
                   .length = seconds * 0.15f, .frequency = 180.0f + 70.0f * static_cast<float>(i),
                   .gain = 0.4f + 0.25f * static_cast<float>(i % 4), .pan = i % 2 ? 0.7f : -0.6f,
                   .envelope = {.attack = 0.001f, .decay = 0.01f, .sustain = 0.7f, .release = seconds * 0.1f},
                   .seed = 7u + static_cast<uint32_t>(i)});
    return synth;
}

TEST(MasteringInPlace, EchoLimiterAndMeterGiveWhatTheCopyingWaysGive) {
    struct Case {
        const char* what;
        float seconds;
        bool looping;
        float delay; // seconds between echoes
    };
    const Case cases[] = {
        {"a one-shot", 0.8f, false, 0.13f},
        {"a loop whose repeats wrap round its end", 0.8f, true, 0.13f},
        {"a short loop its repeats go round several times", 0.05f, true, 0.031f},
        {"a loop shorter than the limiter's look-ahead", 0.001f, true, 0.0004f},
        {"a one-shot shorter than a loudness block", 0.2f, false, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Synth synth = Fixture(c.seconds, c.looping);
        Stereo expected = Copy(synth);

        synth.Echo(c.delay, 0.7f, 0.6f);
        EchoByCopy(expected, c.looping, c.delay, 0.7f, 0.6f);
        ASSERT_EQ(synth.Left(), expected.left);
        ASSERT_EQ(synth.Right(), expected.right);

        EXPECT_EQ(synth.MeasuredLoudness(Synth::Measure::Integrated), IntegratedByCopy(expected, c.looping));

        synth.Scale(3.0f); // loud enough for the limiter to work
        for (std::vector<float>* channel : {&expected.left, &expected.right})
            for (float& sample : *channel) sample *= 3.0f;
        ASSERT_GT(synth.Peak(), 1.0f);
        synth.Limit(-1.0f);
        LimitByCopy(expected, c.looping, -1.0f);
        EXPECT_EQ(synth.Left(), expected.left);
        EXPECT_EQ(synth.Right(), expected.right);
    }
}

} // namespace
} // namespace mz
