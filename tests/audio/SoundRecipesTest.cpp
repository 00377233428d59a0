// The built-in sounds: every catalogue name has a clean, distinct clip of a sensible length, and
// the looping ones wrap without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "RenderedSounds.h"
#include "platform/audio/SoundRecipes.h"

namespace mz {
namespace {

struct Level {
    double peak = 0.0; // 0..1 of full scale
    double rms = 0.0;  // 0..1 of full scale
};

Level Measure(const PcmClip& clip) {
    Level level;
    double sum = 0.0;
    for (int16_t s : clip.samples) {
        level.peak = std::max(level.peak, std::abs(static_cast<double>(s)) / 32768.0);
        sum += static_cast<double>(s) * s;
    }
    level.rms = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, clip.samples.size()))) / 32768.0;
    return level;
}

double Db(double ratio) { return 20.0 * std::log10(std::max(ratio, 1e-9)); }

// Both channels mixed down, as floats.
std::vector<double> Mono(const PcmClip& clip) {
    std::vector<double> mono(clip.Frames());
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = (clip.samples[2 * i] + clip.samples[2 * i + 1]) / 65536.0;
    return mono;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

const std::map<std::string, PcmClip>& RenderAll() { return test::RenderedSounds(); }

TEST(SoundRecipes, CatalogueHasTheTwentySevenNames) {
    const auto& names = SoundRecipes::Names();
    EXPECT_EQ(names.size(), 27u);
    for (const char* name : {"GameMusic", "LevelMusic1", "LevelMusic2", "StoryMusic", "ButtonClickSound",
                             "SuccessSound", "GameOverSound", "SirenSound", "SwitchCollideSound", "TileCollideSound",
                             "WalkingSound", "OhNoSound", "SneezeSound", "BallSound", "BoxHitSound", "BoxHitSound2",
                             "BoxWreckSound", "MetalHitSound", "RopeCutSound", "SpringSound", "ElevatorSound",
                             "LockerOpenSound", "LockerCloseSound", "ExplosionSound", "VirusAppearSound",
                             "VirusSoundLoop", "ForkLiftingSound"})
        EXPECT_TRUE(SoundRecipes::Has(name)) << name;
    EXPECT_FALSE(SoundRecipes::Has("gamemusic")); // names are case-sensitive
    EXPECT_TRUE(SoundRecipes::Render("NoSuchSound").Empty());
}

TEST(SoundRecipes, EverySoundIsAudibleUnclippedAndOfSensibleLength) {
    for (const auto& [name, clip] : RenderAll()) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(clip.Empty());
        EXPECT_EQ(clip.sampleRate, 44100);
        EXPECT_EQ(clip.channels, 2);
        const Level level = Measure(clip);
        // Mastered by loudness with the peaks held under -1 dBFS, headroom left for the mixer.
        EXPECT_LE(Db(level.peak), -0.9);
        EXPECT_GT(Db(level.peak), -20.0);
        EXPECT_GT(Db(level.rms), -35.0);
        const double seconds = clip.Seconds();
        if (SoundRecipes::IsMusic(name)) {
            EXPECT_GE(seconds, 60.0);
            EXPECT_LE(seconds, 180.0);
        } else if (SoundRecipes::IsSeamlessLoop(name)) {
            EXPECT_GE(seconds, 1.0);
            EXPECT_LE(seconds, 3.0);
        } else {
            EXPECT_GE(seconds, 0.05);
            EXPECT_LT(seconds, 1.5);
            // One-shot effects start and end in silence, so they never click.
            for (std::size_t i : {std::size_t{0}, std::size_t{1}, clip.samples.size() - 2, clip.samples.size() - 1})
                EXPECT_LE(std::abs(clip.samples[i]), 100) << "sample " << i;
        }
    }
}

TEST(SoundRecipes, LoopsWrapWithoutAJump) {
    for (const std::string& name : SoundRecipes::Names()) {
        if (!SoundRecipes::IsSeamlessLoop(name)) continue;
        SCOPED_TRACE(name);
        const PcmClip& clip = test::Rendered(name);
        const std::size_t frames = clip.Frames();
        ASSERT_LT(clip.loopStart + 400, frames);
        for (std::size_t channel = 0; channel < 2; ++channel) {
            // Past the end the loop goes on from its start (after an opening that plays once).
            auto at = [&](std::size_t frame) {
                const std::size_t f = frame < frames ? frame : clip.loopStart + (frame - frames);
                return static_cast<int>(clip.samples[f * 2 + channel]);
            };
            // The step across the loop point must look like the steps around it, not like a cut.
            int localStep = 0;
            for (std::size_t i = frames - 200; i < frames + 200; ++i)
                if (i != frames - 1) localStep = std::max(localStep, std::abs(at(i + 1) - at(i)));
            EXPECT_LE(std::abs(at(0) - at(frames - 1)), localStep + 8);
        }
    }
}

TEST(SoundRecipes, EverySoundIsDifferentFromEveryOther) {
    const auto& clips = RenderAll();
    std::map<std::string, std::vector<double>> mono;
    for (const auto& [name, clip] : clips) mono[name] = Mono(clip);
    for (auto a = mono.begin(); a != mono.end(); ++a)
        for (auto b = std::next(a); b != mono.end(); ++b)
            EXPECT_LT(std::abs(Correlation(a->second, b->second)), 0.8) << a->first << " sounds like " << b->first;
}

// A fingerprint of every sample and the loop point: the sounds the mastering figures of
// docs/sound.md were measured on. Making the synthesiser lighter or faster must leave each of
// them as it is; a change meant to be heard updates this table on purpose.
uint64_t Fingerprint(const PcmClip& clip) {
    uint64_t hash = 1469598103934665603ull; // FNV-1a
    auto mix = [&](uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    for (int16_t s : clip.samples) mix(static_cast<uint16_t>(s));
    mix(clip.loopStart);
    return hash;
}

TEST(SoundRecipes, EverySoundKeepsItsSamples) {
    const std::map<std::string, uint64_t> known = {
        {"GameMusic", 0xd3e81d8d9527d0acull},
        {"LevelMusic1", 0x8e8c57ca4367beabull},
        {"LevelMusic2", 0xe81d404927eb6027ull},
        {"StoryMusic", 0x5ce66b5951b53e5eull},
        {"ButtonClickSound", 0xd41832d782a3c635ull},
        {"SuccessSound", 0x38b7458bda0444ccull},
        {"GameOverSound", 0xea70d7bfd352289dull},
        {"SirenSound", 0xe5292f17710b1d51ull},
        {"SwitchCollideSound", 0x097429fc8fa7b06cull},
        {"TileCollideSound", 0xa5b2c3bdf22c67b3ull},
        {"WalkingSound", 0xeb555da63fae1cf3ull},
        {"OhNoSound", 0xeae54de5675d809dull},
        {"SneezeSound", 0x0d03e8305ec82c51ull},
        {"BallSound", 0xd50de167c043342dull},
        {"BoxHitSound", 0xa2ae9dbeaa1f4af3ull},
        {"BoxHitSound2", 0x5c0a42a2bb07b289ull},
        {"BoxWreckSound", 0x6ac6869452c3d295ull},
        {"MetalHitSound", 0xde6ebea7db30f27bull},
        {"RopeCutSound", 0x870bb27477d6c87full},
        {"SpringSound", 0x53a5d40dd8bcc3bfull},
        {"ElevatorSound", 0x7589e25edb43ffcaull},
        {"LockerOpenSound", 0xd4509b12b123bffdull},
        {"LockerCloseSound", 0x87a202bc5a8a26abull},
        {"ExplosionSound", 0x20b69565526fb49dull},
        {"VirusAppearSound", 0x2bfcd8d0130817c1ull},
        {"VirusSoundLoop", 0x15ba3cbcafb210d7ull},
        {"ForkLiftingSound", 0xd5b01a8ff63eb657ull},
    };
    ASSERT_EQ(known.size(), SoundRecipes::Names().size());
    for (const auto& [name, fingerprint] : known) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Fingerprint(test::Rendered(name)), fingerprint);
    }
}

TEST(SoundRecipes, RenderingIsDeterministic) {
    for (const char* name : {"SneezeSound", "BoxWreckSound", "VirusSoundLoop", "ExplosionSound"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SoundRecipes::Render(name).samples, test::Rendered(name).samples);
    }
}

} // namespace
} // namespace mz
