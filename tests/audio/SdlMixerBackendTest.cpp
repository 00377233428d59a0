// The SDL2_mixer backend on SDL's dummy audio driver: the mixer really runs (in real time, into
// nothing), so what the sources do is checked on the mixed output itself.
#include <gtest/gtest.h>

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "EngineFixture.h"
#include "RenderedSounds.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

namespace mz {
namespace {

using namespace std::chrono_literals;

// Collects what the mixer sends to the device.
class OutputRecorder {
public:
    static void Callback(void* self, Uint8* stream, int bytes) {
        auto* recorder = static_cast<OutputRecorder*>(self);
        std::lock_guard<std::mutex> lock(recorder->mutex);
        const auto* samples = reinterpret_cast<const int16_t*>(stream);
        recorder->samples.insert(recorder->samples.end(), samples, samples + bytes / 2);
    }

    // Drops what was mixed so far and waits for the next `seconds` of output.
    std::vector<int16_t> Next(double seconds) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            samples.clear();
        }
        const std::size_t wanted = static_cast<std::size_t>(seconds * rate) * static_cast<std::size_t>(channels);
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (samples.size() >= wanted) return {samples.begin(), samples.begin() + static_cast<long>(wanted)};
            }
            std::this_thread::sleep_for(5ms);
        }
        ADD_FAILURE() << "the mixer produced no output";
        return {};
    }

    double Rms(double seconds) {
        const auto out = Next(seconds);
        double sum = 0.0;
        for (int16_t s : out) sum += static_cast<double>(s) * s;
        return out.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(out.size())) / 32768.0;
    }

    // Upward zero crossings per second in the first channel.
    double Frequency(double seconds) {
        const auto out = Next(seconds);
        int crossings = 0;
        for (std::size_t i = static_cast<std::size_t>(channels); i < out.size(); i += static_cast<std::size_t>(channels))
            if (out[i - static_cast<std::size_t>(channels)] < 0 && out[i] >= 0) ++crossings;
        return crossings / seconds;
    }

    int rate = 44100;
    int channels = 2;

private:
    std::mutex mutex;
    std::vector<int16_t> samples;
};

constexpr double silent = 1e-4; // RMS, 0..1 of full scale
// A stopped source fades out, and the output limiter holds back a few samples: this much later
// the output is silent.
constexpr double fadeTail = 0.05; // seconds

void SetEnv(const char* key, const std::string& value) { setenv(key, value.c_str(), 1); }

class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        savedAssets = std::getenv("MIZZARA_ASSETS") ? std::getenv("MIZZARA_ASSETS") : "";
        SetEnv("MIZZARA_ASSETS", temp.Str());
        std::filesystem::create_directories(AudioDir());
        Log::SetEcho(false);
        Log::SetCapture(true);
        Log::ClearCaptured();
    }

    void TearDown() override {
        sources.clear();
        if (backend) Mix_SetPostMix(nullptr, nullptr);
        backend.reset();
        if (savedAssets.empty()) unsetenv("MIZZARA_ASSETS");
        else SetEnv("MIZZARA_ASSETS", savedAssets);
        Log::SetCapture(false);
        Log::ClearCaptured();
        Log::SetEcho(true);
    }

    std::filesystem::path AudioDir() const { return temp.Path() / "audio"; }

    // Opens the dummy device and listens to its output.
    SdlMixerBackend& Open() {
        backend = SdlMixerBackend::TryCreate();
        if (!backend) {
            ADD_FAILURE() << "the dummy audio device did not open";
            std::abort();
        }
        int rate = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &recorder.channels);
        recorder.rate = rate;
        Mix_SetPostMix(&OutputRecorder::Callback, &recorder);
        return *backend;
    }

    AudioSource& Source(const std::string& clip, bool loop = false) {
        sources.push_back(backend->CreateSource());
        AudioSource& source = *sources.back();
        source.SetClip(backend->LoadClip(clip));
        source.SetLoop(loop);
        // Built-in effects are rendered in the background; the cases here play effects that are
        // ready, as the game's are a few frames after start, so each mix is what the case says.
        // A theme is left to be ready when it is, as some cases play one before.
        if (!SoundRecipes::IsMusic(clip)) backend->Info(clip);
        return source;
    }

    // A mono recording at 22050 Hz: `loud` seconds of a sine, then `quiet` seconds of silence.
    void WriteRecording(const std::string& name, double loud, double quiet, double frequency = 441.0) {
        PcmClip clip;
        clip.sampleRate = 22050;
        clip.channels = 1;
        const auto loudFrames = static_cast<std::size_t>(loud * clip.sampleRate);
        clip.samples.resize(loudFrames + static_cast<std::size_t>(quiet * clip.sampleRate), 0);
        for (std::size_t i = 0; i < loudFrames; ++i)
            clip.samples[i] = static_cast<int16_t>(12000.0 * std::sin(6.283185307 * frequency * static_cast<double>(i) / clip.sampleRate));
        WriteFile(name + ".wav", clip.EncodeWav());
    }

    void WriteFile(const std::string& file, const std::vector<uint8_t>& bytes) {
        std::ofstream out(AudioDir() / file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static bool Warned(const std::string& part) {
        for (const LogEntry& entry : Log::Captured())
            if (entry.level == LogLevel::Warning && entry.text.find(part) != std::string::npos) return true;
        return false;
    }

    int Warnings() const {
        int count = 0;
        for (const LogEntry& entry : Log::Captured()) count += entry.level == LogLevel::Warning;
        return count;
    }

    test::TempDir temp;
    std::string savedAssets;
    std::unique_ptr<SdlMixerBackend> backend;
    std::vector<std::unique_ptr<AudioSource>> sources;
    OutputRecorder recorder;
};

TEST_F(SdlMixerBackendTest, OpensTheDummyDeviceAndGrowsOneChannelPerSource) {
    SdlMixerBackend& audio = Open();
    EXPECT_TRUE(audio.HasDevice());
    EXPECT_EQ(audio.AudioDir(), AudioDir());
    EXPECT_EQ(audio.AllocatedChannels(), 0);
    for (int i = 0; i < 30; ++i) sources.push_back(audio.CreateSource());
    EXPECT_EQ(audio.AllocatedChannels(), 30);
    EXPECT_EQ(Mix_AllocateChannels(-1), 30);
    sources.erase(sources.begin() + 3);
    sources.push_back(audio.CreateSource()); // takes over the freed channel
    EXPECT_EQ(audio.AllocatedChannels(), 30);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SdlMixerBackendTest, ASecondBackendIsRefusedWhileTheFirstHoldsTheDevice) {
    Open();
    EXPECT_EQ(SdlMixerBackend::TryCreate(), nullptr);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(Warned("No audio device: the game runs silently ("));
}

TEST_F(SdlMixerBackendTest, ABogusDriverGivesNullAndOneWarning) {
    SetEnv("SDL_AUDIODRIVER", "no-such-driver");
    auto none = SdlMixerBackend::TryCreate();
    SetEnv("SDL_AUDIODRIVER", "dummy");
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(Log::Captured().size(), 1u);
    const LogEntry& entry = Log::Captured().front();
    EXPECT_EQ(entry.level, LogLevel::Warning);
    const std::string prefix = "No audio device: the game runs silently (";
    EXPECT_EQ(entry.text.rfind(prefix, 0), 0u) << entry.text;
    EXPECT_GT(entry.text.size(), prefix.size() + 1) << "the reason is missing";
    EXPECT_EQ(entry.text.back(), ')');
    // The device opens again once the driver exists.
    EXPECT_NE(SdlMixerBackend::TryCreate(), nullptr);
}

TEST_F(SdlMixerBackendTest, PlayStopAndNaturalEnd) {
    Open();
    AudioSource& click = Source("ButtonClickSound");
    AudioSource& music = Source("VirusSoundLoop", true);
    EXPECT_FALSE(click.IsPlaying());
    EXPECT_LT(recorder.Rms(0.05), silent);

    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(music.IsPaused());
    EXPECT_GT(recorder.Rms(0.2), 0.01);
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    recorder.Next(fadeTail);
    EXPECT_LT(recorder.Rms(0.05), silent);

    click.Play(); // 0.09 s long and not looping: over by the time 0.3 s are mixed
    recorder.Next(0.3);
    EXPECT_FALSE(click.IsPlaying());
    EXPECT_LT(recorder.Rms(0.05), silent);
}

TEST_F(SdlMixerBackendTest, PlayingAgainStartsFromTheBeginning) {
    WriteRecording("SuccessSound", 0.2, 1.5);
    Open();
    AudioSource& jingle = Source("SuccessSound");
    jingle.Play();
    EXPECT_GT(recorder.Rms(0.1), 0.05);
    recorder.Next(0.3); // into the silent part
    EXPECT_LT(recorder.Rms(0.1), silent);
    EXPECT_TRUE(jingle.IsPlaying());
    jingle.Play();
    EXPECT_GT(recorder.Rms(0.1), 0.05) << "the second Play did not restart the clip";
}

TEST_F(SdlMixerBackendTest, PauseAllThenUnPauseAllResumesOnlyThePausedSources) {
    Open();
    AudioSource& music = Source("LockerOpenSound", true);
    AudioSource& siren = Source("SirenSound", true);
    AudioSource& stopped = Source("VirusSoundLoop", true);
    AudioSource& idle = Source("ElevatorSound");
    music.Play();
    siren.Play();
    stopped.Play();
    stopped.Stop();
    const std::vector<AudioSource*> all = {&music, &siren, &stopped, &idle};

    for (AudioSource* source : all) source->Pause();
    EXPECT_TRUE(music.IsPaused());
    EXPECT_TRUE(siren.IsPaused());
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FALSE(stopped.IsPaused());
    EXPECT_FALSE(idle.IsPaused());
    EXPECT_LT(recorder.Rms(0.1), silent);

    for (AudioSource* source : all) source->UnPause();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(siren.IsPlaying());
    EXPECT_FALSE(music.IsPaused());
    EXPECT_FALSE(stopped.IsPlaying());
    EXPECT_FALSE(idle.IsPlaying());
    EXPECT_GT(recorder.Rms(0.1), 0.01);

    // Only the two loops are sounding: stopping them leaves silence.
    music.Stop();
    siren.Stop();
    recorder.Next(fadeTail);
    EXPECT_LT(recorder.Rms(0.1), silent);
}

TEST_F(SdlMixerBackendTest, APausedThenStoppedSourcePlaysAfreshAndCannotBeResumed) {
    Open();
    AudioSource& siren = Source("SirenSound", true);
    siren.Play();
    siren.Pause();
    siren.Stop();
    EXPECT_FALSE(siren.IsPaused());
    siren.UnPause();
    EXPECT_FALSE(siren.IsPlaying());
    EXPECT_LT(recorder.Rms(0.05), silent);
    siren.Play();
    EXPECT_TRUE(siren.IsPlaying());
    EXPECT_GT(recorder.Rms(0.1), 0.01);
}

TEST_F(SdlMixerBackendTest, VolumeScalesTheOutput) {
    WriteRecording("SirenSound", 3.0, 0.0);
    Open();
    AudioSource& tone = Source("SirenSound", true);
    tone.Play();
    const double full = recorder.Rms(0.2);
    tone.SetVolume(0.25f);
    EXPECT_NEAR(recorder.Rms(0.2) / full, 0.25, 0.03);
    tone.SetVolume(0.0f);
    recorder.Next(fadeTail);
    EXPECT_LT(recorder.Rms(0.1), silent);
    EXPECT_TRUE(tone.IsPlaying()); // silent, not stopped
}

TEST_F(SdlMixerBackendTest, StopFadesOutInsteadOfCuttingTheWaveOff) {
    // A held level: cut off, it would drop to zero in one step.
    PcmClip held;
    held.sampleRate = 44100;
    held.channels = 1;
    held.samples.assign(3 * 44100, 12000);
    WriteFile("SirenSound.wav", held.EncodeWav());
    Open();
    AudioSource& tone = Source("SirenSound", true);
    tone.Play();
    recorder.Next(0.1);
    tone.Stop();
    EXPECT_FALSE(tone.IsPlaying());
    EXPECT_FALSE(tone.IsPaused());
    const auto out = recorder.Next(0.15);
    const auto channels = static_cast<std::size_t>(recorder.channels);
    int largestStep = 0;
    for (std::size_t i = channels; i < out.size(); ++i)
        largestStep = std::max(largestStep, std::abs(out[i] - out[i - channels]));
    EXPECT_LT(largestStep, 300) << "the stop cut the sound off";
    EXPECT_LT(recorder.Rms(0.05), silent) << "still sounding after the fade";
    tone.Play(); // and it plays again at once
    EXPECT_TRUE(tone.IsPlaying());
    EXPECT_GT(recorder.Rms(0.1), 0.1);
}

TEST_F(SdlMixerBackendTest, OverlappingLoudSoundsAreLimitedNotClipped) {
    // Three full-scale tones at once sum to far over full scale.
    for (const char* name : {"SuccessSound", "SwitchCollideSound", "GameOverSound"}) {
        PcmClip loud;
        loud.sampleRate = 44100;
        loud.channels = 1;
        loud.samples.resize(2 * 44100);
        for (std::size_t i = 0; i < loud.samples.size(); ++i)
            loud.samples[i] = static_cast<int16_t>(32000.0 * std::sin(6.283185307 * 220.0 * static_cast<double>(i) / 44100.0));
        WriteFile(std::string(name) + ".wav", loud.EncodeWav());
    }
    Open();
    std::vector<AudioSource*> all;
    for (const char* name : {"SuccessSound", "SwitchCollideSound", "GameOverSound"}) all.push_back(&Source(name));
    for (AudioSource* source : all) source->Play();
    const auto out = recorder.Next(0.5);
    int peak = 0;
    for (int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LE(peak, static_cast<int>(0.9 * 32768)) << "the mix went past the limiter's ceiling";
    EXPECT_GT(peak, static_cast<int>(0.8 * 32768)) << "the limiter took away more than the overlap needs";
}

TEST_F(SdlMixerBackendTest, PitchResamplesTheClip) {
    WriteRecording("SirenSound", 3.0, 0.0, 441.0);
    Open();
    AudioSource& tone = Source("SirenSound", true);
    for (float pitch : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(pitch);
        tone.SetPitch(pitch);
        tone.Play();
        EXPECT_NEAR(recorder.Frequency(0.5), 441.0 * pitch, 441.0 * pitch * 0.03);
    }
}

// A built-in sound is played from its packed frames: what the device gets is the sound as
// rendered, frame for frame in order and round its loop (within the few steps that the mixer's
// headroom rounds away), not a block out of place.
TEST_F(SdlMixerBackendTest, APackedSoundReachesTheDeviceFrameForFrameRoundItsLoop) {
    const PcmClip& clip = test::Rendered("VirusSoundLoop");
    const std::size_t frames = clip.Frames();
    Open();
    ASSERT_EQ(recorder.channels, 2);
    AudioSource& loop = Source("VirusSoundLoop", true);
    loop.Play();
    recorder.Next(0.05); // past the fade-in
    const std::vector<int16_t> out = recorder.Next(clip.Seconds() + 0.3);
    ASSERT_FALSE(out.empty());
    auto offBy = [&](std::size_t start, std::size_t i) {
        const std::size_t at = (start + i) % frames;
        return std::max(std::abs(out[2 * i] - clip.samples[2 * at]), std::abs(out[2 * i + 1] - clip.samples[2 * at + 1]));
    };
    // Where in the loop the recording starts: the one place where its first frames fit.
    std::size_t start = frames;
    for (std::size_t k = 0; k < frames && start == frames; ++k) {
        bool fits = true;
        for (std::size_t i = 0; i < 512 && fits; ++i) fits = offBy(k, i) <= 4;
        if (fits) start = k;
    }
    ASSERT_LT(start, frames) << "the output is not the sound";
    int worst = 0;
    for (std::size_t i = 0; i < out.size() / 2; ++i) worst = std::max(worst, offBy(start, i));
    EXPECT_LE(worst, 4) << "heard from frame " << start << " of " << frames;
    EXPECT_GT(out.size() / 2, frames) << "the recording did not go round the loop";
}

// A minute of music is rendered beside the game: loading it hands back a clip at once, a theme
// played before it is ready counts as playing and sounds once it is, and a backend closed before
// anyone played a theme lets go of it cleanly.
TEST_F(SdlMixerBackendTest, AThemeRendersInTheBackgroundAndPlaysWhenAsked) {
    SdlMixerBackend& audio = Open();
    EXPECT_TRUE(audio.LoadClip("GameMusic").valid); // never played
    AudioSource& theme = Source("StoryMusic", true);
    theme.Play();
    EXPECT_TRUE(theme.IsPlaying());
    theme.Pause(); // the pause menu opened while it waited
    EXPECT_TRUE(theme.IsPaused());
    EXPECT_FALSE(theme.IsPlaying());
    theme.UnPause();
    EXPECT_TRUE(theme.IsPlaying());
    double level = 0.0;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (level < 0.01 && std::chrono::steady_clock::now() < deadline) {
        audio.Update(); // once a frame, as the audio manager does
        level = recorder.Rms(0.02);
    }
    EXPECT_GT(level, 0.01) << "the theme never started";
    EXPECT_TRUE(theme.IsPlaying());
    const auto info = audio.Info("StoryMusic");
    EXPECT_FALSE(info.recording);
    EXPECT_GE(info.seconds, 60.0);
    EXPECT_EQ(Warnings(), 0);
}

// A theme is 11 MB in the device's format: none is held before it is played, and then only the
// one playing and the one played before it. One let go is rendered again when it is played again.
TEST_F(SdlMixerBackendTest, OnlyTheThemesInUseAreHeld) {
    SdlMixerBackend& audio = Open();
    std::map<std::string, AudioSource*> themes;
    for (const char* name : {"GameMusic", "LevelMusic1", "LevelMusic2", "StoryMusic"}) themes[name] = &Source(name, true);
    EXPECT_TRUE(audio.HeldThemes().empty());
    auto playAlone = [&](const std::string& name, std::vector<std::string> held) {
        SCOPED_TRACE(name);
        for (auto& [other, source] : themes)
            if (other != name) source->Stop();
        themes[name]->Play();
        std::sort(held.begin(), held.end());
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        double level = 0.0;
        while ((audio.HeldThemes() != held || level < 0.01) && std::chrono::steady_clock::now() < deadline) {
            audio.Update(); // once a frame, as the audio manager does
            level = recorder.Rms(0.02);
        }
        EXPECT_EQ(audio.HeldThemes(), held);
        EXPECT_GT(level, 0.01) << "the theme never started";
    };
    playAlone("GameMusic", {"GameMusic"});
    playAlone("LevelMusic1", {"GameMusic", "LevelMusic1"});
    playAlone("LevelMusic2", {"LevelMusic1", "LevelMusic2"});
    playAlone("GameMusic", {"LevelMusic2", "GameMusic"});
    EXPECT_GE(audio.Info("GameMusic").seconds, 60.0);
    EXPECT_EQ(Warnings(), 0);
}

// A theme prepared while another plays is rendered beside it and held as the latest in use (the
// theme played before goes instead), so when it is played it sounds at once, without waiting for
// a frame's update.
TEST_F(SdlMixerBackendTest, APreparedThemeIsHeldAndStartsAtOnce) {
    SdlMixerBackend& audio = Open();
    std::map<std::string, AudioSource*> themes;
    for (const char* name : {"GameMusic", "StoryMusic", "LevelMusic1"}) themes[name] = &Source(name, true);
    auto until = [&](const std::vector<std::string>& held, bool heard) {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while ((audio.HeldThemes() != held || (heard && recorder.Rms(0.02) < 0.01)) && std::chrono::steady_clock::now() < deadline) {
            audio.Update(); // once a frame, as the audio manager does
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_EQ(audio.HeldThemes(), held);
    };
    themes["GameMusic"]->Play();
    until({"GameMusic"}, true);
    themes["GameMusic"]->Stop();
    themes["StoryMusic"]->Play();
    until({"GameMusic", "StoryMusic"}, true);
    audio.Prepare("LevelMusic1");
    audio.Prepare("NoSuchTheme"); // nothing to prepare, and no harm
    until({"LevelMusic1", "StoryMusic"}, false);
    themes["StoryMusic"]->Stop();
    themes["LevelMusic1"]->Play();
    EXPECT_GT(recorder.Rms(0.1), 0.01) << "the prepared theme waited";
    EXPECT_EQ(Warnings(), 1); // the unknown name, said once
}

// The level-complete theme loops its calm part; its fanfare opening plays once, first.
TEST_F(SdlMixerBackendTest, ALoopingThemeWithAnOpeningStartsWithIt) {
    const PcmClip& clip = test::Rendered("LevelMusic2");
    ASSERT_GT(clip.loopStart, 0u);
    auto rms = [&clip](std::size_t from, std::size_t frames) {
        double sum = 0.0;
        for (std::size_t i = 2 * from; i < 2 * (from + frames); ++i) sum += static_cast<double>(clip.samples[i]) * clip.samples[i];
        return std::sqrt(sum / static_cast<double>(2 * frames)) / 32768.0;
    };
    const double opening = rms(0, 44100);
    const double calm = rms(clip.loopStart, 10 * 44100);
    ASSERT_GT(opening, calm * 1.6) << "the fanfare would not stand out";
    SdlMixerBackend& audio = Open();
    AudioSource& theme = Source("LevelMusic2", true);
    EXPECT_GT(audio.Info("LevelMusic2").seconds, 60.0); // waits for the rendering
    theme.Play();
    const double heard = recorder.Rms(1.0);
    EXPECT_NEAR(heard / opening, 1.0, 0.25) << "calm " << calm;
}

TEST_F(SdlMixerBackendTest, AThemeStoppedBeforeItWasReadyStaysSilent) {
    SdlMixerBackend& audio = Open();
    AudioSource& theme = Source("LevelMusic2", true);
    theme.Play();
    theme.Stop();
    EXPECT_FALSE(theme.IsPlaying());
    EXPECT_TRUE(audio.Info("LevelMusic2").loaded); // waits for the rendering
    audio.Update();
    EXPECT_FALSE(theme.IsPlaying());
    EXPECT_LT(recorder.Rms(0.1), silent);
}

TEST_F(SdlMixerBackendTest, ARecordingReplacesTheBuiltInSound) {
    WriteRecording("ButtonClickSound", 0.25, 0.25);
    SdlMixerBackend& audio = Open();
    EXPECT_TRUE(audio.LoadClip("ButtonClickSound").valid);
    const auto recorded = audio.Info("ButtonClickSound");
    EXPECT_TRUE(recorded.recording);
    EXPECT_EQ(recorded.file, (AudioDir() / "ButtonClickSound.wav").string());
    EXPECT_NEAR(recorded.seconds, 0.5, 0.01); // resampled to the device, length kept

    EXPECT_TRUE(audio.LoadClip("SneezeSound").valid);
    const auto built = audio.Info("SneezeSound");
    EXPECT_FALSE(built.recording);
    EXPECT_NEAR(built.seconds, 1.0, 0.01);
    EXPECT_EQ(Warnings(), 0);

    // It is the recording that plays: its 441 Hz tone, not the click.
    AudioSource& click = Source("ButtonClickSound");
    click.Play();
    EXPECT_NEAR(recorder.Frequency(0.2), 441.0, 15.0);
}

TEST_F(SdlMixerBackendTest, ABrokenRecordingFallsBackToTheBuiltInSoundWithAWarning) {
    const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'};
    std::vector<uint8_t> truncated = PcmClip{std::vector<int16_t>(4000, 100), 44100, 2}.EncodeWav();
    truncated.resize(30);
    const std::vector<uint8_t> empty = PcmClip{{}, 44100, 2}.EncodeWav();
    const struct {
        std::string file;
        std::vector<uint8_t> bytes;
    } cases[] = {{"ElevatorSound.wav", garbage}, {"MetalHitSound.wav", truncated}, {"SpringSound.wav", empty},
                 {"RopeCutSound.ogg", garbage}};
    for (const auto& broken : cases) WriteFile(broken.file, broken.bytes);
    SdlMixerBackend& audio = Open();
    for (const auto& broken : cases) {
        const std::string name = broken.file.substr(0, broken.file.find('.'));
        SCOPED_TRACE(name);
        Log::ClearCaptured();
        EXPECT_TRUE(audio.LoadClip(name).valid);
        EXPECT_FALSE(audio.Info(name).recording);
        EXPECT_GT(audio.Info(name).seconds, 0.1);
        EXPECT_EQ(Warnings(), 1);
        EXPECT_TRUE(Warned((AudioDir() / broken.file).string()));
    }
    AudioSource& lift = Source("ElevatorSound");
    lift.Play();
    EXPECT_GT(recorder.Rms(0.2), 0.01);
}

TEST_F(SdlMixerBackendTest, ANameWithoutAnySoundGivesAnInvalidClipThatPlaysNothing) {
    SdlMixerBackend& audio = Open();
    const AudioClip clip = audio.LoadClip("NoSuchSound");
    EXPECT_FALSE(clip.valid);
    EXPECT_EQ(clip.name, "NoSuchSound");
    EXPECT_TRUE(Warned("NoSuchSound"));
    EXPECT_FALSE(audio.LoadClip("../audio/GameMusic").valid); // never read as a path
    AudioSource& nothing = Source("NoSuchSound");
    nothing.Play();
    EXPECT_FALSE(nothing.IsPlaying());
    EXPECT_LT(recorder.Rms(0.05), silent);
}

TEST_F(SdlMixerBackendTest, SourcesOutlivingTheBackendDoNothing) {
    Open();
    AudioSource& music = Source("MetalHitSound", true);
    music.Play();
    Mix_SetPostMix(nullptr, nullptr);
    backend.reset();
    music.Play();
    music.Pause();
    music.SetVolume(0.5f);
    music.SetPitch(2.0f);
    music.SetClip(AudioClip{"GameMusic", true});
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FALSE(music.IsPaused());
}

} // namespace
} // namespace mz
