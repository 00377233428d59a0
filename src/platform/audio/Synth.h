#pragma once
// The game's built-in synthesiser: oscillators with envelopes, pitch sweeps, filters, echo and a
// tiny note sequencer, rendering into a stereo buffer that is mastered (offset removed, scaled to
// a loudness, peaks limited) and becomes 16-bit PCM. It gives every catalogue sound a voice when
// no recording is shipped in assets/audio.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/audio/PackedPcm.h"

namespace mz {

// 16-bit interleaved PCM, the format the game hands to the sound device.
struct PcmClip {
    std::vector<int16_t> samples; // interleaved, channels values per frame
    int sampleRate = 44100;       // frames per second
    int channels = 2;
    // A looping clip repeats from this frame on; what comes before it (an opening) plays once.
    std::size_t loopStart = 0;
    // A theme rendered for the sound device comes packed instead (stereo, samples empty): the
    // same frames in about a third of the memory.
    PackedPcm packed;

    std::size_t Frames() const {
        if (samples.empty()) return packed.Frames();
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
    bool Empty() const { return samples.empty() && packed.Empty(); }
    // The clip as the bytes of a RIFF/WAVE file (of its samples: a packed clip is unpacked first).
    std::vector<uint8_t> EncodeWav() const;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class FilterKind { None, LowPass, HighPass, BandPass };

// Attack, decay, sustain, release: the loudness of a note over its life.
struct Envelope {
    float attack = 0.005f;  // seconds
    float decay = 0.1f;     // seconds from full level down to the sustain level
    float sustain = 0.8f;   // 0..1 of full level, held until the note is let go
    float release = 0.05f;  // seconds from letting go to silence
    bool curved = true;     // decay and release fall off quadratically, like struck things do
};

// A resonance of a voice: a band-pass peak that shapes a buzzing tone into a vowel.
struct Formant {
    float frequency = 500.0f; // Hz
    float q = 8.0f;
    float gain = 1.0f;
};

// One sounding event: an oscillator or noise with its envelope, sweep, modulation and filter.
struct Tone {
    Wave wave = Wave::Sine;
    float start = 0.0f;        // seconds from the start of the buffer
    float length = 0.1f;       // seconds the note is held; the release follows
    float frequency = 440.0f;  // Hz at the start of the note
    float frequencyEnd = 0.0f; // Hz at the end of the held part (exponential sweep); 0 = no sweep
    float gain = 0.5f;         // peak amplitude, 1 = full scale
    float pan = 0.0f;          // -1 left .. 1 right
    float duty = 0.5f;         // square wave: share of the cycle spent high
    float vibratoRate = 0.0f;  // Hz
    float vibratoDepth = 0.0f; // fraction of the frequency
    float tremoloRate = 0.0f;  // Hz
    float tremoloDepth = 0.0f; // 0..1 of the amplitude
    FilterKind filter = FilterKind::None;
    float cutoff = 1000.0f;   // Hz at the start of the note
    float cutoffEnd = 0.0f;   // Hz at the end of the held part; 0 = fixed cutoff
    float q = 0.707f;         // filter resonance
    std::vector<Formant> formants; // when set, the voice is the sum of these resonances
    Envelope envelope;
    uint32_t seed = 1; // noise sequence; the same seed gives the same noise
};

// A note of a melody: MIDI key (60 = middle C, 0 = rest) held for a number of beats.
struct Note {
    int key = 0;
    float beats = 1.0f;
    float velocity = 1.0f; // 0..1, scales the instrument's gain
};

class Synth {
public:
    static constexpr int sampleRate = 44100; // frames per second

    // A buffer of this many seconds. A looping buffer wraps what runs past its end around to the
    // start, so notes and echoes that cross the loop point continue seamlessly.
    explicit Synth(float seconds, bool looping = false);
    // A minute's channels (21 MB) are handed back to the system as they go, whichever of the C
    // library's heaps they came from: freed into the top of a thread's heap they would otherwise
    // stay resident, as the library trims only its main heap's top.
    ~Synth();
    Synth(const Synth&) = default;
    Synth(Synth&&) noexcept = default;
    Synth& operator=(const Synth&) = default;
    Synth& operator=(Synth&& other) noexcept;

    void Add(const Tone& tone);
    // Plays the notes one after another with the instrument's sound, from startBeat on; each note
    // is held for legato of its length. Returns the beat after the last note.
    float Sequence(const Tone& instrument, const std::vector<Note>& notes, float bpm, float startBeat = 0.0f,
                   float legato = 0.85f);

    // Repeats the buffer's sound delayed, each repeat quieter by feedback, alternating sides.
    void Echo(float delaySeconds, float feedback, float mix);
    void LowPass(float cutoffHz);
    // Scales the loudest sample to this level (decibels below full scale).
    void Normalize(float peakDb = -3.0f);
    // Takes out any constant offset with a gentle high-pass far below hearing (a loop wraps).
    void RemoveDc(float cutoffHz = 20.0f);
    // Holds every peak at or under this level (decibels below full scale) with a look-ahead
    // limiter, so loud moments are squeezed instead of clipped.
    void Limit(float ceilingDb = -1.0f);
    // How loudness is judged when mastering: the loudest 400 ms (effects) or the whole, gated (themes).
    enum class Measure { LoudestMomentary, Integrated };
    double MeasuredLoudness(Measure measure) const; // LUFS
    // Scales the sound to this loudness (LUFS), limiting peaks to the ceiling on the way; returns
    // the gain it applied.
    float Master(float lufs, Measure measure, float ceilingDb = -1.0f);
    void Scale(float gain);
    // Short fades at both ends so the clip starts and stops without a click (not for loops).
    void FadeEdges(float inSeconds = 0.003f, float outSeconds = 0.02f);

    PcmClip ToPcm() const;
    // The same 16-bit frames as ToPcm, added to the end of `samples`.
    void AppendPcm(std::vector<int16_t>& samples) const;
    // The same frames added to a packed clip, block by block, each stretch of the channels handed
    // back to the system once it is packed, so the packed clip grows as the channels shrink and
    // no buffer of the whole clip's 16-bit frames is made. The synthesiser is left empty.
    void PackInto(PackedPcm& packed);

    std::size_t Frames() const { return left.size(); }
    const std::vector<float>& Left() const { return left; }
    const std::vector<float>& Right() const { return right; }
    bool Looping() const { return looping; }
    float Peak() const;

    static float KeyToFrequency(int key); // Hz, key 69 = A4 = 440 Hz

    // A render given up part-way, because the game is closing: once the flag this thread watches
    // is set, the next note added throws Abandoned. Each thread watches its own flag, or none.
    struct Abandoned {};
    static void WatchAbandon(const std::atomic<bool>* flag);

private:
    std::vector<float> left;
    std::vector<float> right;
    bool looping = false;
};

} // namespace mz
