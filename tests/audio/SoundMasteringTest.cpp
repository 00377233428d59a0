// The built-in sounds measured as the game plays them: 44.1 kHz, catalogue volume applied, loudness
// by ITU-R BS.1770 (K-weighting and gating computed here), offsets, overlaps summed as the mixer
// sums them and passed through its output limiter, the energy a phone speaker can give back, and
// the length and form of the themes.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "RenderedSounds.h"
#include "core/Sound.h"
#include "platform/audio/OutputLimiter.h"

namespace mz::test {
namespace {

constexpr double rate = 44100.0;
constexpr double pi = 3.141592653589793;
constexpr double effectTarget = -16.0; // LUFS over the loudest 400 ms

// A catalogue entry's clip as it leaves its channel: floats, volume applied.
struct Played {
    std::string name;
    bool music = false;
    bool loop = false;
    float volume = 1.0f;
    std::vector<double> left, right;
    std::size_t loopStart = 0; // an opening before it plays once
    std::size_t Frames() const { return left.size(); }
    // What repeats: the whole clip, or what follows its opening.
    Played Loop() const {
        Played p = *this;
        p.left.erase(p.left.begin(), p.left.begin() + static_cast<long>(loopStart));
        p.right.erase(p.right.begin(), p.right.begin() + static_cast<long>(loopStart));
        p.loopStart = 0;
        return p;
    }
};

const std::vector<Played>& AllPlayed() {
    static const std::vector<Played> all = [] {
        std::vector<Played> out;
        for (const Sound& entry : DefaultSoundCatalogue()) {
            const PcmClip& clip = Rendered(entry.name);
            Played p{entry.name, entry.kind == SoundKind::Music, entry.loop, entry.volume, {}, {}, clip.loopStart};
            EXPECT_FLOAT_EQ(entry.pitch, 1.0f) << entry.name << ": measured as recorded";
            p.left.resize(clip.Frames());
            p.right.resize(clip.Frames());
            for (std::size_t i = 0; i < clip.Frames(); ++i) {
                p.left[i] = clip.samples[2 * i] / 32768.0 * entry.volume;
                p.right[i] = clip.samples[2 * i + 1] / 32768.0 * entry.volume;
            }
            out.push_back(std::move(p));
        }
        return out;
    }();
    return all;
}

const Played& Find(const std::string& name) {
    for (const Played& p : AllPlayed())
        if (p.name == name) return p;
    ADD_FAILURE() << name;
    return AllPlayed().front();
}

// ----- BS.1770: the K-weighting (a high shelf of about +4 dB above 1.5 kHz, then a high-pass
// near 38 Hz), mean square per channel, -0.691 + 10 log10 of the sum.

struct Biquad {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

Biquad Shelf() {
    const double db = 3.99984385397, f0 = 1681.97445095553, q = 0.70717523695542;
    const double k = std::tan(pi * f0 / rate), vh = std::pow(10.0, db / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass() {
    const double f0 = 38.1354708760244, q = 0.500327037323877;
    const double k = std::tan(pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// K-weighted power per frame, both channels summed; a loop is run through twice so its start
// hears its end.
std::vector<double> Power(const Played& p) {
    std::vector<double> power(p.Frames(), 0.0);
    for (const std::vector<double>* channel : {&p.left, &p.right}) {
        Biquad shelf = Shelf(), high = HighPass();
        if (p.loop)
            for (double x : *channel) high(shelf(x));
        for (std::size_t i = 0; i < channel->size(); ++i) {
            const double y = high(shelf((*channel)[i]));
            power[i] += y * y;
        }
    }
    return power;
}

double Lufs(double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-15)); }

// Mean power of the 400 ms windows starting every 10 ms (wrapping in a loop, padded with silence
// after a one-shot).
std::vector<double> Windows(const std::vector<double>& power, bool loop, std::size_t hop) {
    const std::size_t n = power.size(), window = static_cast<std::size_t>(0.4 * rate);
    std::vector<double> prefix(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + power[i];
    auto sum = [&](std::size_t from, std::size_t count) {
        double total = 0.0;
        while (count > 0 && from < n) {
            const std::size_t take = std::min(count, n - from);
            total += prefix[from + take] - prefix[from];
            count -= take;
            from = loop ? 0 : n;
        }
        return total;
    };
    std::vector<double> out;
    const std::size_t last = loop ? n - 1 : (n > window ? n - window : 0);
    for (std::size_t start = 0; start <= last; start += hop) out.push_back(sum(start, window) / static_cast<double>(window));
    return out;
}

double LoudestMomentary(const Played& p) {
    const auto windows = Windows(Power(p), p.loop, static_cast<std::size_t>(0.01 * rate));
    return Lufs(*std::max_element(windows.begin(), windows.end()));
}

// Integrated loudness: 75 % overlapping blocks, absolute gate at -70 LUFS, relative at -10 LU.
double Integrated(const std::vector<double>& power, bool loop) {
    const auto blocks = Windows(power, loop, static_cast<std::size_t>(0.1 * rate));
    auto mean = [&](double gate) {
        double total = 0.0;
        int count = 0;
        for (double b : blocks)
            if (Lufs(b) > gate) total += b, ++count;
        return count ? total / count : 0.0;
    };
    return Lufs(mean(Lufs(mean(-70.0)) - 10.0));
}

// ----- spectrum of the mono mix

void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

struct Spectrum {
    double shareAbove400 = 0.0; // of the energy above DC
    double centroid = 0.0;      // Hz
    double Band(double from, double to) const {
        double e = 0.0;
        for (std::size_t i = 0; i < energy.size(); ++i)
            if (frequency[i] >= from && frequency[i] < to) e += energy[i];
        return e / total;
    }
    std::vector<double> energy, frequency;
    double total = 0.0;
};

Spectrum Analyse(const Played& p) {
    std::size_t n = 1;
    while (n < p.Frames()) n <<= 1;
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < p.Frames(); ++i) a[i] = 0.5 * (p.left[i] + p.right[i]);
    Fft(a);
    Spectrum s;
    double above = 0.0, weighted = 0.0;
    for (std::size_t k = 1; k < n / 2; ++k) {
        const double f = static_cast<double>(k) * rate / static_cast<double>(n);
        const double e = std::norm(a[k]);
        s.energy.push_back(e);
        s.frequency.push_back(f);
        s.total += e;
        weighted += e * f;
        if (f > 400.0) above += e;
    }
    s.shareAbove400 = above / s.total;
    s.centroid = weighted / s.total;
    return s;
}

// ----- the rules

TEST(SoundMastering, TheMeterReadsTheReferenceTone) {
    // A 997 Hz sine with a peak of 0.1 in both channels reads -20 LUFS; 100 Hz reads lower, 5 kHz higher.
    auto tone = [](double frequency, double seconds, bool loop) {
        Played p{"tone", false, loop, 1.0f, {}, {}, 0};
        const auto n = static_cast<std::size_t>(seconds * rate);
        for (std::size_t i = 0; i < n; ++i) {
            const double v = 0.1 * std::sin(2.0 * pi * frequency * static_cast<double>(i) / rate);
            p.left.push_back(v);
            p.right.push_back(v);
        }
        return p;
    };
    EXPECT_NEAR(LoudestMomentary(tone(997.0, 2.0, false)), -20.0, 0.1);
    EXPECT_NEAR(Integrated(Power(tone(997.0, 10.0, false)), false), -20.0, 0.1);
    EXPECT_NEAR(Integrated(Power(tone(997.0, 10.0, true)), true), -20.0, 0.1);
    EXPECT_LT(LoudestMomentary(tone(100.0, 2.0, false)), -20.1);
    EXPECT_NEAR(LoudestMomentary(tone(5000.0, 2.0, false)), -20.0 + 3.4, 0.3);
    // A tone of 0.2 s in a 400 ms window counts half.
    EXPECT_NEAR(LoudestMomentary(tone(997.0, 0.2, false)), -23.0, 0.15);
}

TEST(SoundMastering, EffectsShareOneLoudnessAndThemesSitUnderThem) {
    std::vector<double> effects, themes;
    for (const Played& p : AllPlayed()) {
        // A theme over its loop; an opening before it is heard once.
        const double lufs = p.music ? Integrated(Power(p.Loop()), p.loop) : LoudestMomentary(p);
        std::printf("  %-20s %6.1f LUFS  %6.2f s\n", p.name.c_str(), lufs, static_cast<double>(p.Frames()) / rate);
        if (p.music) {
            themes.push_back(lufs);
        } else {
            effects.push_back(lufs);
            EXPECT_NEAR(lufs, effectTarget, 2.0) << p.name;
        }
    }
    ASSERT_EQ(themes.size(), 4u);
    const double themeMean = std::accumulate(themes.begin(), themes.end(), 0.0) / 4.0;
    const double effectMean = std::accumulate(effects.begin(), effects.end(), 0.0) / static_cast<double>(effects.size());
    for (double t : themes) EXPECT_NEAR(t, themeMean, 1.5);
    EXPECT_GE(effectMean - themeMean, 4.0);
    EXPECT_LE(effectMean - themeMean, 6.0);
    // The big moment is not smaller than a bounce.
    EXPECT_GT(LoudestMomentary(Find("ExplosionSound")), LoudestMomentary(Find("SpringSound")) + 1.0);
}

TEST(SoundMastering, NoSoundCarriesAnOffset) {
    for (const Played& p : AllPlayed())
        for (const std::vector<double>* channel : {&p.left, &p.right}) {
            const double mean = std::accumulate(channel->begin(), channel->end(), 0.0) / static_cast<double>(channel->size());
            EXPECT_LT(std::abs(mean), 0.002) << p.name;
        }
}

// Sounds the game starts together, summed as SDL_mixer sums its channels and passed through the
// output limiter.
TEST(SoundMastering, OverlapsThroughTheMixerNeverClip) {
    const std::vector<std::vector<std::string>> together = {
        {"SwitchCollideSound", "SuccessSound"},               // a win
        {"GameOverSound", "WalkingSound", "OhNoSound"},        // a game over
        {"GameOverSound", "SirenSound", "LevelMusic1"},        // time running out in a level
        {"ExplosionSound", "VirusAppearSound", "OhNoSound", "StoryMusic"}, // the story
        {"BoxWreckSound", "BoxHitSound", "SneezeSound", "LevelMusic1"},
    };
    constexpr std::size_t frames = 3 * 44100;
    for (const auto& names : together) {
        std::string label;
        for (const auto& n : names) label += n + " ";
        SCOPED_TRACE(label);
        std::vector<int16_t> bus(frames * 2, 0);
        std::vector<double> raw(frames * 2, 0.0);
        for (const std::string& name : names) {
            const PcmClip& clip = Rendered(name);
            const float volume = Find(name).volume;
            const std::size_t values = std::min(bus.size(), clip.samples.size());
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(bus.data()), reinterpret_cast<const Uint8*>(clip.samples.data()),
                               AUDIO_S16SYS, static_cast<Uint32>(values * sizeof(int16_t)),
                               OutputLimiter::ChannelVolume(volume));
            for (std::size_t i = 0; i < values; ++i) raw[i] += clip.samples[i] / 32768.0 * volume;
        }
        bus.resize(bus.size() + 2 * 128, 0); // room for the limiter's delay
        OutputLimiter limiter;
        limiter.Process(bus.data(), bus.size());
        int peak = 0, clipped = 0;
        for (int16_t s : bus) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            clipped += std::abs(static_cast<int>(s)) >= 32767;
        }
        int rawOver = 0;
        for (double s : raw) rawOver += std::abs(s) >= 1.0;
        std::printf("  %s: %d samples over full scale summed plainly, peak %.3f after the limiter\n", label.c_str(),
                    rawOver, peak / 32768.0);
        EXPECT_EQ(clipped, 0);
        EXPECT_LE(peak, static_cast<int>(OutputLimiter::ceiling * 32768.0f) + 1);
    }

    // One sound alone passes the output untouched but for the mixer's lowest bits, only delayed.
    std::string quiet; // an effect whose peaks stay clear of the ceiling
    for (const Played& p : AllPlayed()) {
        double peak = 0.0;
        for (double v : p.left) peak = std::max(peak, std::abs(v));
        for (double v : p.right) peak = std::max(peak, std::abs(v));
        if (!p.music && peak < 0.8) quiet = p.name;
    }
    ASSERT_FALSE(quiet.empty());
    const PcmClip& click = Rendered(quiet);
    const auto delay = static_cast<std::size_t>(OutputLimiter().Latency()) * 2;
    std::vector<int16_t> alone(click.samples.size() + delay, 0);
    SDL_MixAudioFormat(reinterpret_cast<Uint8*>(alone.data()), reinterpret_cast<const Uint8*>(click.samples.data()),
                       AUDIO_S16SYS, static_cast<Uint32>(click.samples.size() * sizeof(int16_t)),
                       OutputLimiter::ChannelVolume(1.0f));
    OutputLimiter limiter;
    limiter.Process(alone.data(), alone.size());
    int worst = 0;
    for (std::size_t i = 0; i < click.samples.size(); ++i)
        worst = std::max(worst, std::abs(alone[i + delay] - click.samples[i]));
    EXPECT_LE(worst, OutputLimiter::headroom);
}

TEST(SoundMastering, EffectsCarryOnASmallSpeakerAndTheThudsDiffer) {
    std::map<std::string, Spectrum> spectra;
    for (const Played& p : AllPlayed()) {
        if (p.music) continue;
        const Spectrum s = Analyse(p);
        std::printf("  %-20s %4.0f %% above 400 Hz, centroid %5.0f Hz\n", p.name.c_str(), 100.0 * s.shareAbove400, s.centroid);
        EXPECT_GE(s.shareAbove400, 1.0 / 3.0) << p.name;
        spectra[p.name] = s;
    }
    // Wood, cardboard, footsteps, the explosion and the switch's metal are told apart by colour.
    const std::vector<std::string> thuds = {"BoxHitSound", "BoxHitSound2", "WalkingSound", "ExplosionSound",
                                            "SwitchCollideSound"};
    for (std::size_t a = 0; a < thuds.size(); ++a)
        for (std::size_t b = a + 1; b < thuds.size(); ++b) {
            const double ca = spectra[thuds[a]].centroid, cb = spectra[thuds[b]].centroid;
            EXPECT_GT(std::max(ca, cb) / std::min(ca, cb), 1.2) << thuds[a] << " and " << thuds[b];
        }
    // The explosion fills the whole range: boom, body and debris.
    const Spectrum& boom = spectra["ExplosionSound"];
    EXPECT_GT(boom.Band(20.0, 250.0), 0.1);
    EXPECT_GT(boom.Band(250.0, 2000.0), 0.2);
    EXPECT_GT(boom.Band(2000.0, 20000.0), 0.1);
}

// Correlation of a loop with itself moved on by lag frames.
double LoopCorrelation(const Played& p, std::size_t lag) {
    const std::size_t n = p.Frames();
    double ab = 0.0, aa = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = p.left[i] + p.right[i];
        const double y = p.left[(i + lag) % n] + p.right[(i + lag) % n];
        ab += x * y;
        aa += x * x;
    }
    return ab / aa;
}

TEST(SoundMastering, ThemesLastAMinuteAndAreMoreThanOnePhraseRepeated) {
    for (const Played& whole : AllPlayed()) {
        if (!whole.music) continue;
        SCOPED_TRACE(whole.name);
        const Played p = whole.Loop();
        const double seconds = static_cast<double>(p.Frames()) / rate;
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds, 180.0);
        EXPECT_TRUE(p.loop);
        // A loop made of k copies of one phrase matches itself moved on by a k-th of its length.
        double worst = 0.0;
        for (std::size_t k = 2; k <= 16; ++k) worst = std::max(worst, LoopCorrelation(p, p.Frames() / k));
        std::printf("  %-12s %.1f s, best match with itself moved on: %.2f\n", p.name.c_str(), seconds, worst);
        EXPECT_LT(worst, 0.8);
    }
    // The level-complete theme opens with its fanfare, once, and then settles down.
    const Played& complete = Find("LevelMusic2");
    EXPECT_GT(complete.loopStart, 0u);
    const std::vector<double> power = Power(complete);
    const auto opening = static_cast<std::size_t>(6.0 * rate);
    const std::vector<double> start(power.begin(), power.begin() + static_cast<long>(opening));
    const std::vector<double> rest(power.begin() + static_cast<long>(opening), power.end());
    std::printf("  LevelMusic2 opening %.1f LUFS, after it %.1f LUFS\n", Integrated(start, false), Integrated(rest, false));
    EXPECT_GT(Integrated(start, false), Integrated(rest, false) + 3.0);
}

TEST(SoundMastering, TheSirenLoopsForTheWholeWarningAndEntersQuietly) {
    const Played& siren = Find("SirenSound");
    EXPECT_TRUE(siren.loop);
    EXPECT_LT(std::abs(siren.left.front()) + std::abs(siren.right.front()), 0.02);
}

} // namespace
} // namespace mz::test
