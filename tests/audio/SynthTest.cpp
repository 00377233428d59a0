// The synthesiser's building blocks: pitch, sweeps, envelopes, filters, echo, the sequencer and
// the looping buffer, measured on what they render.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/Synth.h"

namespace mz {
namespace {

// Times in these tests are in seconds and become frame indexes when multiplied by this. At the
// 44100 frames a second the looping test expects, 0.1 s is frame 4410.
constexpr double rate = Synth::sampleRate;

std::vector<double> Left(const PcmClip& clip) {
    std::vector<double> out(clip.Frames());
    // Samples are interleaved, so frame i has its left value at 2 * i and its right one at 2 * i +
    // 1; this holds only for a stereo clip. Dividing by 32768 brings 16-bit values into -1 to just
    // under 1.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = clip.samples[2 * i] / 32768.0;
    return out;
}

std::vector<double> Right(const PcmClip& clip) {
    std::vector<double> out(clip.Frames());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = clip.samples[2 * i + 1] / 32768.0;
    return out;
}

// Frequency from the count of upward zero crossings between two times.
double FrequencyBetween(const std::vector<double>& s, double from, double to) {
    const auto a = static_cast<std::size_t>(from * rate);
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * rate));
    int crossings = 0;
    // Starts one past the first frame because each step also looks at the sample before it; from
    // frame 0 it would read in front of the vector.
    for (std::size_t i = a + 1; i < b; ++i)
        if (s[i - 1] < 0.0 && s[i] >= 0.0) ++crossings;
    // Divides by the time asked for, not the time found, so a window reaching past the end of the
    // clip reads too low. One crossing more or less counts 1 / (to - from): 10 Hz in a 0.1 s
    // window, which sets how tight a margin can be.
    return crossings / (to - from);
}

// Largest absolute sample in the window. An empty window, or one that lies past the end, gives 0,
// so a check for silence is only worth something when the window lies inside the clip.
double PeakBetween(const std::vector<double>& s, double from, double to) {
    double peak = 0.0;
    for (auto i = static_cast<std::size_t>(from * rate); i < std::min(s.size(), static_cast<std::size_t>(to * rate)); ++i)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

// No ramps and full sustain: the tone stays at its gain from first to last frame, so a measured
// level can be compared with the gain directly.
const Envelope flat = {.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.0f};

TEST(Synth, OscillatorsSoundAtTheirFrequency) {
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
        SCOPED_TRACE(static_cast<int>(wave));
        Synth synth(1.0f);
        synth.Add({.wave = wave, .length = 1.0f, .frequency = 441.0f, .gain = 0.5f, .envelope = flat});
        // Over a whole second the crossing count is the frequency itself; the margin of 3 allows
        // for crossings lost at the ends.
        EXPECT_NEAR(FrequencyBetween(Left(synth.ToPcm()), 0.0, 1.0), 441.0, 3.0);
    }
    Synth noise(1.0f);
    noise.Add({.wave = Wave::Noise, .length = 1.0f, .gain = 0.5f, .envelope = flat});
    // Noise has no pitch, but its sign changes at random. Independent samples cross upwards about
    // once in four steps, some 11000 times a second, so 5000 is a loose lower bound.
    EXPECT_GT(FrequencyBetween(Left(noise.ToPcm()), 0.0, 1.0), 5000.0);
}

TEST(Synth, SweepGoesFromStartToEndFrequency) {
    Synth synth(1.0f);
    synth.Add({.wave = Wave::Sine, .length = 1.0f, .frequency = 200.0f, .frequencyEnd = 800.0f, .gain = 0.5f,
               .envelope = flat});
    const auto s = Left(synth.ToPcm());
    // The sweep is exponential: 800 / 200 = 4, so the frequency at time t is 200 * 4^t. Each
    // window is compared with the value at its middle. Around 0.55 s that is about 429 Hz, where a
    // linear sweep would have 530 and fail.
    EXPECT_NEAR(FrequencyBetween(s, 0.0, 0.1), 200.0 * std::pow(4.0, 0.05), 20.0);
    EXPECT_NEAR(FrequencyBetween(s, 0.5, 0.6), 200.0 * std::pow(4.0, 0.55), 25.0);
    EXPECT_NEAR(FrequencyBetween(s, 0.9, 1.0), 200.0 * std::pow(4.0, 0.95), 40.0);
}

TEST(Synth, EnvelopeRisesDecaysHoldsAndReleases) {
    Synth synth(1.0f);
    // The timeline: attack from 0.1 to 0.15 s, decay to 0.25, sustain until the length runs out at
    // 0.6, then the release until 0.8, which comes on top of the length. With curved off the ramps
    // are straight, so the levels below follow by proportion.
    synth.Add({.wave = Wave::Sine, .start = 0.1f, .length = 0.5f, .frequency = 500.0f, .gain = 0.8f,
               .envelope = {.attack = 0.05f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f, .curved = false}});
    const auto s = Left(synth.ToPcm());
    const double pan = std::sqrt(0.5) * std::sqrt(2.0); // centre pan keeps the gain
    EXPECT_LT(PeakBetween(s, 0.0, 0.1), 1e-4);                          // before the start
    // At 0.13 s the attack has run 0.03 of its 0.05 s, hence 0.6 of the gain. At 500 Hz the window
    // holds five periods, enough for the peak to follow the envelope.
    EXPECT_NEAR(PeakBetween(s, 0.12, 0.13), 0.8 * pan * 0.6, 0.05);     // rising
    EXPECT_NEAR(PeakBetween(s, 0.14, 0.16), 0.8, 0.03);                 // top of the attack
    EXPECT_NEAR(PeakBetween(s, 0.3, 0.6), 0.4, 0.02);                   // sustain
    EXPECT_NEAR(PeakBetween(s, 0.69, 0.71), 0.2, 0.03);                 // half way through the release
    EXPECT_LT(PeakBetween(s, 0.81, 1.0), 1e-4);                         // gone
}

TEST(Synth, FiltersShapeTheSpectrum) {
    auto level = [](FilterKind kind, float cutoff, float frequency) {
        Synth synth(0.5f);
        synth.Add({.wave = Wave::Sine, .length = 0.5f, .frequency = frequency, .gain = 0.5f, .filter = kind,
                   .cutoff = cutoff, .envelope = flat});
        // Measures from 0.2 s on, so the filter's settling at the start of the tone does not count
        // as level.
        return PeakBetween(Left(synth.ToPcm()), 0.2, 0.5);
    };
    // Ten times the cutoff: a slope of 12 dB an octave leaves about a hundredth, while one of 6 dB
    // would leave a tenth and fail.
    EXPECT_LT(level(FilterKind::LowPass, 500.0f, 5000.0f), 0.5 * 0.02);  // far above: < -34 dB
    EXPECT_NEAR(level(FilterKind::LowPass, 5000.0f, 200.0f), 0.5, 0.02); // far below: untouched
    EXPECT_LT(level(FilterKind::HighPass, 5000.0f, 200.0f), 0.5 * 0.01);
    EXPECT_NEAR(level(FilterKind::BandPass, 1000.0f, 1000.0f), 0.5, 0.03);
    EXPECT_LT(level(FilterKind::BandPass, 1000.0f, 6000.0f), 0.5 * 0.3);
}

TEST(Synth, SequencerPlacesNotesOnTheBeat) {
    Synth synth(2.0f);
    const Tone pluck = {.wave = Wave::Sine, .gain = 0.5f,
                        .envelope = {.attack = 0.002f, .decay = 0.0f, .sustain = 1.0f, .release = 0.05f}};
    // 120 bpm: half a second a beat; the rest leaves the second beat silent.
    const float end = synth.Sequence(pluck, {{69, 1.0f}, {0, 1.0f}, {81, 1.0f, 0.5f}}, 120.0f, 0.0f, 0.5f);
    // The result is in beats, not seconds: three notes of one beat each, the rest included, make
    // 3, which is 1.5 s at this tempo.
    EXPECT_FLOAT_EQ(end, 3.0f);
    const auto s = Left(synth.ToPcm());
    // Note 69 is the A at 440 Hz; 81 lies twelve semitones higher, which doubles it to 880.
    EXPECT_NEAR(FrequencyBetween(s, 0.0, 0.2), 440.0, 10.0);
    EXPECT_LT(PeakBetween(s, 0.6, 0.99), 1e-3);
    EXPECT_NEAR(FrequencyBetween(s, 1.0, 1.2), 880.0, 10.0);
    EXPECT_NEAR(PeakBetween(s, 1.0, 1.2), PeakBetween(s, 0.0, 0.2) * 0.5, 0.02); // velocity
}

TEST(Synth, LoopingBufferWrapsTheTailToTheStart) {
    for (bool looping : {false, true}) {
        Synth synth(1.0f, looping);
        // Runs from 0.9 to 1.2 s in a buffer of one second. The last 0.2 s are cut off, or land on
        // the first 0.2 s when looping; the buffer never grows.
        synth.Add({.wave = Wave::Sine, .start = 0.9f, .length = 0.3f, .frequency = 300.0f, .gain = 0.5f, .envelope = flat});
        const auto s = Left(synth.ToPcm());
        EXPECT_EQ(synth.Frames(), 44100u);
        EXPECT_NEAR(PeakBetween(s, 0.92, 0.99), 0.5, 0.01);
        if (looping) EXPECT_NEAR(PeakBetween(s, 0.0, 0.19), 0.5, 0.01);
        else EXPECT_LT(PeakBetween(s, 0.0, 0.19), 1e-4);
    }
}

TEST(Synth, EchoRepeatsQuieterOnTheOtherSide) {
    Synth synth(1.0f);
    synth.Add({.wave = Wave::Sine, .length = 0.05f, .frequency = 1000.0f, .gain = 0.5f, .pan = -1.0f,
               .envelope = flat});
    // The checks below read this as a delay of 0.3 s, a feedback of 0.5 and a level of 0.4: the
    // first repeat has 0.4 of the dry peak and the next 0.4 * 0.5 = 0.2.
    synth.Echo(0.3f, 0.5f, 0.4f);
    const PcmClip pcm = synth.ToPcm();
    const auto left = Left(pcm);
    const auto right = Right(pcm);
    const double dry = PeakBetween(left, 0.0, 0.05);
    EXPECT_LT(PeakBetween(right, 0.0, 0.05), 1e-3);
    EXPECT_NEAR(PeakBetween(right, 0.3, 0.35), dry * 0.4, 0.01); // first repeat, crossed over
    EXPECT_NEAR(PeakBetween(left, 0.6, 0.65), dry * 0.2, 0.01);  // second repeat, back again
    EXPECT_LT(PeakBetween(left, 0.1, 0.29) + PeakBetween(right, 0.1, 0.29), 1e-3);
}

TEST(Synth, NormaliseAndFadesLeaveHeadroomAndQuietEnds) {
    Synth synth(0.5f);
    // Three loud tones on top of each other: well over full scale before normalising.
    for (float f : {200.0f, 300.0f, 450.0f})
        synth.Add({.wave = Wave::Square, .length = 0.5f, .frequency = f, .gain = 0.9f, .envelope = flat});
    EXPECT_GT(synth.Peak(), 1.0f);
    synth.Normalize(-3.0f);
    // -3 dB is a factor of 10^(-0.15), about 0.708. The peak is checked before the fades, which
    // change the level again.
    EXPECT_NEAR(synth.Peak(), std::pow(10.0f, -3.0f / 20.0f), 1e-4f);
    synth.FadeEdges(0.01f, 0.05f);
    const PcmClip pcm = synth.ToPcm();
    EXPECT_EQ(pcm.samples.front(), 0);
    EXPECT_LE(std::abs(pcm.samples.back()), 2);
    // The last 10 ms are the final fifth of the 50 ms fade, so at most 0.2 of the normalised 0.71
    // may be left.
    EXPECT_LT(PeakBetween(Left(pcm), 0.49, 0.5), 0.2 * 0.71);
}

TEST(Synth, PcmClampsInsteadOfWrappingAround) {
    Synth synth(0.1f);
    synth.Add({.wave = Wave::Square, .length = 0.1f, .frequency = 100.0f, .gain = 3.0f, .envelope = flat});
    const PcmClip pcm = synth.ToPcm();
    const auto [low, high] = std::minmax_element(pcm.samples.begin(), pcm.samples.end());
    // Compared exactly, because wrapping can come close: 3 * 32767 = 98301 cut to 16 bits is
    // 32765. The lower limit is -32767, so both sides clip alike.
    EXPECT_EQ(*high, 32767);
    EXPECT_EQ(*low, -32767);
}

TEST(Synth, WavEncodingHasTheRiffLayout) {
    PcmClip clip;
    clip.sampleRate = 22050;
    clip.channels = 1;
    clip.samples = {0, 1000, -1000, 32767, -32768};
    const std::vector<uint8_t> wav = clip.EncodeWav();
    ASSERT_EQ(wav.size(), 44u + 10u);
    auto u32 = [&wav](std::size_t at) {
        // Little-endian. The top byte is widened to unsigned before its shift, since as an int a
        // byte of 128 or more would be shifted into the sign bit.
        return static_cast<uint32_t>(wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | static_cast<uint32_t>(wav[at + 3]) << 24);
    };
    auto u16 = [&wav](std::size_t at) { return static_cast<uint16_t>(wav[at] | wav[at + 1] << 8); };
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    // The RIFF size leaves out its own tag and size field: 54 bytes in all, less 8, is 46.
    EXPECT_EQ(u32(4), 36u + 10u);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(u16(20), 1);      // integer PCM
    EXPECT_EQ(u16(22), 1);      // mono
    EXPECT_EQ(u32(24), 22050u); // frames per second
    // 22050 frames of one channel at two bytes each.
    EXPECT_EQ(u32(28), 44100u); // bytes per second
    EXPECT_EQ(u16(34), 16);     // bits
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    EXPECT_EQ(u32(40), 10u);
    // Sample n sits at 44 + 2 * n, so these are the fourth and fifth. The cast brings back the
    // sign: 0x8000 reads as -32768.
    EXPECT_EQ(static_cast<int16_t>(u16(44 + 6)), 32767);
    EXPECT_EQ(static_cast<int16_t>(u16(44 + 8)), -32768);
}

} // namespace
} // namespace mz
