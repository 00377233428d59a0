/*
 * Builds sound by summing notes into a pair of float buffers, then shapes those buffers as a whole
 * and converts them to 16-bit samples. Each note runs from oscillator through filter, formants and
 * envelope to a panned mix, so notes can be added in any order before the whole-buffer passes. A
 * looping buffer is treated as a ring: note tails, echoes, filter memory and limiter gain carry
 * across its end into its start. The longer passes first check a per-thread flag and throw if the
 * work has been abandoned. Large buffers return their memory pages to the system when they are
 * dropped, or step by step while being packed.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "platform/audio/Loudness.h"
#include "platform/audio/PeakLimiter.h"

namespace mz {

namespace {

constexpr double twoPi = 6.283185307179586;

// Robert Bristow-Johnson's biquad; double state so long decays do not sink into denormals.
class Biquad {
public:
    // Replaces the coefficients only and leaves the past inputs and outputs alone, so a sweep can
    // call it in the middle of a note without restarting the filter. The clamps keep the centre
    // below half the sample rate and q above zero, which alpha divides by.
    void Set(FilterKind kind, double frequency, double q) {
        frequency = std::clamp(frequency, 10.0, Synth::sampleRate * 0.45);
        q = std::max(q, 0.1);
        const double w = twoPi * frequency / Synth::sampleRate;
        const double cosW = std::cos(w);
        const double alpha = std::sin(w) / (2.0 * q);
        double nb0 = 1.0, nb1 = 0.0, nb2 = 0.0;
        switch (kind) {
        case FilterKind::LowPass:
            nb0 = (1.0 - cosW) * 0.5;
            nb1 = 1.0 - cosW;
            nb2 = nb0;
            break;
        case FilterKind::HighPass:
            nb0 = (1.0 + cosW) * 0.5;
            nb1 = -(1.0 + cosW);
            nb2 = nb0;
            break;
        case FilterKind::BandPass: // peak gain 1 at the centre
            nb0 = alpha;
            nb1 = 0.0;
            nb2 = -alpha;
            break;
        case FilterKind::None:
            break;
        }
        const double a0 = 1.0 + alpha;
        // With b0 at 1 and the rest at 0, Process returns its input unchanged.
        if (kind == FilterKind::None) {
            b0 = 1.0;
            b1 = b2 = a1 = a2 = 0.0;
            return;
        }
        b0 = nb0 / a0;
        b1 = nb1 / a0;
        b2 = nb2 / a0;
        a1 = -2.0 * cosW / a0;
        a2 = (1.0 - alpha) / a0;
    }

    double Process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

// sin(2 pi x) from a table: the oscillators' hot path, exact to about one part in ten million.
class SineTable {
public:
    // The array holds one value more than this, so the interpolation can read index + 1 even at
    // the last index, 4095.
    static constexpr int size = 4096;
    SineTable() {
        for (int i = 0; i <= size; ++i) values[i] = std::sin(twoPi * i / size);
    }
    double operator()(double cycles) const {
        // Subtracting the floor folds any number of cycles into one, negative ones too: -0.25
        // becomes 0.75, position 3072, where the sine is -1.
        double position = (cycles - std::floor(cycles)) * size;
        const int index = std::min(static_cast<int>(position), size - 1); // a fraction may round up to 1
        position -= index;
        return values[index] + (values[index + 1] - values[index]) * position;
    }

private:
    double values[size + 1] = {};
};

const SineTable& Sine() {
    // Built on the first call; C++ guarantees that threads arriving together wait for that one
    // construction.
    static const SineTable table;
    return table;
}

// Smooths the corners of square and saw waves so high notes do not fold back as harsh aliases.
double PolyBlep(double t, double dt) {
    // Just after the jump the correction runs from -1 up to 0; just before it, from 0 up to 1.
    // Subtracted from a saw, it makes both sides of the wrap meet at 0 instead of leaping from 1
    // to -1. With dt at 0 neither branch is taken, so nothing is divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// An envelope laid out for one note held for a known time, evaluated once per frame.
class EnvelopeShape {
public:
    EnvelopeShape(const Envelope& env, double heldSeconds)
        : attack(std::max(0.0f, env.attack)), attackInv(env.attack > 0.0f ? 1.0 / env.attack : 0.0),
          decayInv(env.decay > 0.0f ? 1.0 / env.decay : 0.0), sustain(env.sustain),
          releaseInv(env.release > 0.0f ? 1.0 / env.release : 0.0), held(heldSeconds), curved(env.curved) {
        // The level the note has really reached when it is let go, which may be partway up the
        // attack: with an attack of 0.1 s and a hold of 0.05 s it is 0.5. The release falls from
        // here, so there is no jump.
        heldLevel = Rising(held);
    }

    double At(double t) const {
        if (t < held) return Rising(t);
        const double x = (t - held) * releaseInv;
        // A releaseInv of 0 means no release; x would then stay at 0 and the note would hang at
        // its held level without this test.
        if (releaseInv == 0.0 || x >= 1.0) return 0.0;
        return heldLevel * (curved ? (1.0 - x) * (1.0 - x) : 1.0 - x);
    }

private:
    double Rising(double t) const {
        // A straight climb to 1, then a fall to the sustain level. Curved, the fall is quick at
        // first: with sustain 0.4 and half the decay gone, fall is 0.75 and the level 0.55.
        // Without a decay time it drops to sustain at once.
        if (t < attack) return t * attackInv;
        const double x = decayInv > 0.0 ? std::min((t - attack) * decayInv, 1.0) : 1.0;
        const double fall = curved ? 1.0 - (1.0 - x) * (1.0 - x) : x;
        return 1.0 - (1.0 - sustain) * fall;
    }

    double attack = 0.0;
    double attackInv = 0.0;
    double decayInv = 0.0;
    double sustain = 1.0;
    double releaseInv = 0.0;
    double held = 0.0;
    bool curved = true;
    double heldLevel = 0.0;
};

// Pushes the low byte first by shifting, so the result does not depend on the byte order of the
// machine.
void PutLe16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutLe32(std::vector<uint8_t>& out, uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

} // namespace

// Writes the 44-byte header and then the 16-bit samples. Only `samples` is read, so a clip with
// none there gives a header alone.
std::vector<uint8_t> PcmClip::EncodeWav() const {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the data
    // chunk's header, then the data.
    PutLe32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe32(out, 16);
    PutLe16(out, 1); // integer PCM
    PutLe16(out, static_cast<uint32_t>(channels));
    PutLe32(out, static_cast<uint32_t>(sampleRate));
    PutLe32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    PutLe16(out, static_cast<uint32_t>(channels * 2));
    PutLe16(out, 16);
    PutTag(out, "data");
    PutLe32(out, dataBytes);
    for (int16_t s : samples) PutLe16(out, static_cast<uint16_t>(s));
    return out;
}

// There is at least one frame even for zero or negative seconds, because the looping code takes
// remainders by the size.
Synth::Synth(float seconds, bool looping)
    : left(static_cast<std::size_t>(std::max(1.0, std::round(static_cast<double>(seconds) * sampleRate))), 0.0f),
      right(left.size(), 0.0f), looping(looping) {}

namespace {
constexpr std::size_t bigChannel = std::size_t{1} << 20; // bytes; smaller ones are left to the library

// Hands back the whole pages of a big channel from `done` (an address, rounded up to a page; 0 =
// from its start) up to its first `count` values, and returns where the next call goes on. The
// memory stays the C library's and reads as zeros if it is used again; its bookkeeping lies
// outside these pages.
uintptr_t GiveBackPages(std::vector<float>& channel, std::size_t count, uintptr_t done = 0) {
#if defined(__linux__)
    if (channel.capacity() * sizeof(float) < bigChannel) return done;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(channel.data());
    // Rounds the start up and the end down, so only pages lying wholly inside the channel are
    // touched. With 4096-byte pages a start of 10000 gives 12288. Starting no earlier than `done`
    // keeps successive calls from repeating work.
    const uintptr_t first = std::max(done, (start + page - 1) & ~(page - 1));
    const uintptr_t last = (start + count * sizeof(float)) & ~(page - 1);
    if (last <= first) return first;
    // The contents are lost here, so the caller must be finished with all the values before
    // `count`.
    madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    return last;
#else
    (void)channel;
    (void)count;
    return done;
#endif
}

// Uses the capacity, not the size, so spare room past the last frame is returned as well.
void GiveBackPages(std::vector<float>& channel) { GiveBackPages(channel, channel.capacity()); }
} // namespace

// Runs before the vectors free themselves, while their addresses are still valid.
Synth::~Synth() {
    GiveBackPages(left);
    GiveBackPages(right);
}

Synth& Synth::operator=(Synth&& other) noexcept {
    // Moving onto itself would otherwise discard its own samples in the next two lines.
    if (this == &other) return *this;
    GiveBackPages(left);
    GiveBackPages(right);
    left = std::move(other.left);
    right = std::move(other.right);
    looping = other.looping;
    return *this;
}

// Equal temperament, twelve keys to the octave: key 69 is 440 Hz, key 81 is 880 Hz and key 57 is
// 220 Hz.
float Synth::KeyToFrequency(int key) { return 440.0f * std::pow(2.0f, static_cast<float>(key - 69) / 12.0f); }

namespace {
// One pointer per thread, so abandoning a render on one thread does not stop those on others.
thread_local const std::atomic<bool>* abandonFlag = nullptr;
} // namespace

// Keeps the pointer, not the value: the flag must live until another is set on this thread. Null
// ends the watch.
void Synth::WatchAbandon(const std::atomic<bool>* flag) { abandonFlag = flag; }

namespace {
// Checked before each note and each pass over the whole buffer.
void ThrowIfAbandoned() {
    // Relaxed order is enough because the flag is read only for its own value, not to publish
    // other data. Notes and passes finished before the throw stay in the buffers.
    if (abandonFlag && abandonFlag->load(std::memory_order_relaxed)) throw Synth::Abandoned{};
}
} // namespace

// Adds one note on top of what the buffers hold. Length and release are rounded to whole frames
// separately, and a note with neither is skipped.
void Synth::Add(const Tone& tone) {
    ThrowIfAbandoned();
    const double sr = sampleRate;
    // Whole frames, so a note held for exactly a loop's length ends on the loop point.
    const int64_t heldFrames = std::llround(std::max(0.0f, tone.length) * sr);
    const int64_t total = heldFrames + std::llround(std::max(0.0f, tone.envelope.release) * sr);
    const double held = static_cast<double>(heldFrames) / sr;
    const int64_t first = std::llround(tone.start * sr);
    if (total <= 0) return;

    // Maps pan from -1..1 to a quarter turn, so the power stays even as a sound moves across. The
    // factor of root 2 makes the centre exactly 1 on both sides; hard left gives about 1.414 and
    // 0.
    const double panAngle = (std::clamp(tone.pan, -1.0f, 1.0f) + 1.0) * twoPi / 8.0;
    const double gainL = tone.gain * std::cos(panAngle) * std::sqrt(2.0);
    const double gainR = tone.gain * std::sin(panAngle) * std::sqrt(2.0);
    const double sweepRatio = tone.frequencyEnd > 0.0f && tone.frequency > 0.0f ? tone.frequencyEnd / tone.frequency : 1.0;
    const double cutoffRatio = tone.cutoffEnd > 0.0f && tone.cutoff > 0.0f ? tone.cutoffEnd / tone.cutoff : 1.0;
    const bool sweepFilter = tone.filter != FilterKind::None && cutoffRatio != 1.0;

    Biquad filter;
    filter.Set(tone.filter, tone.cutoff, tone.q);
    std::vector<Biquad> formants(tone.formants.size());
    for (std::size_t f = 0; f < formants.size(); ++f)
        formants[f].Set(FilterKind::BandPass, tone.formants[f].frequency, tone.formants[f].q);

    const SineTable& sine = Sine();
    // The sweep is exponential: the frequency grows by the same factor every held frame.
    const double sweepStep = heldFrames > 0 ? std::pow(sweepRatio, 1.0 / static_cast<double>(heldFrames)) : 1.0;
    double sweptFrequency = tone.frequency;
    // The noise generator only shifts and XORs, so a state of zero would stay zero; a seed of 0 is
    // therefore replaced.
    uint32_t noise = tone.seed != 0 ? tone.seed : 0x9E3779B9u;
    double phase = 0.0;
    const auto size = static_cast<int64_t>(left.size());
    int64_t frame = first;
    // In a loop a start outside the buffer wraps round: with 1000 frames, -10 becomes 990.
    // Otherwise a negative start stays negative and the note runs unheard until frame 0.
    if (looping) frame = ((frame % size) + size) % size;
    const double secondsPerFrame = 1.0 / sr;
    const EnvelopeShape envelope(tone.envelope, held);
    const double duty = std::clamp(static_cast<double>(tone.duty), 0.05, 0.95);
    float* outL = left.data();
    float* outR = right.data();
    for (int64_t i = 0; i < total; ++i, ++frame) {
        // In a loop the rest of the note goes on from the first frames, adding to what is there;
        // otherwise it is cut off at the end.
        if (frame >= size) {
            if (!looping) break;
            frame = 0;
        }
        const double t = static_cast<double>(i) * secondsPerFrame;
        const double level = envelope.At(t);

        double frequency = sweptFrequency;
        // The glide stops when the note is let go, so the release stays at the final pitch.
        if (i < heldFrames) sweptFrequency *= sweepStep;
        if (tone.vibratoDepth > 0.0f) frequency *= 1.0 + tone.vibratoDepth * sine(tone.vibratoRate * t);
        // Half a cycle per frame is the highest pitch the sample rate can carry. The limit also
        // means one subtraction is enough to bring the phase back below 1.
        const double dt = std::clamp(frequency * secondsPerFrame, 0.0, 0.5);

        double value = 0.0;
        switch (tone.wave) {
        case Wave::Sine:
            value = sine(phase);
            break;
        case Wave::Triangle:
            value = 4.0 * std::abs(phase - 0.5) - 1.0;
            break;
        case Wave::Saw:
            value = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
            break;
        case Wave::Square: {
            // The phase counted from the falling edge, so the same smoothing serves both edges.
            // With a duty of 0.25, a phase of 0.5 gives 0.25. That duty averages -0.5, so the
            // levels become 1.5 and -0.5, which balance out to zero.
            double fallen = phase + 1.0 - duty;
            if (fallen >= 1.0) fallen -= 1.0;
            // Less or more than half the cycle high would leave a constant offset: take it out.
            value = (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(fallen, dt) - (2.0 * duty - 1.0);
            break;
        }
        case Wave::Noise:
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // Scales the 32-bit state to -1..1; 2147483648 lands on 0.
            value = static_cast<double>(noise) / 2147483648.0 - 1.0;
            break;
        }
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;

        if (tone.filter != FilterKind::None) {
            // New coefficients cost a power and trigonometry, so a moving cutoff is refreshed only
            // every 16 frames. It reaches cutoffEnd as the held part ends and stays there through
            // the release.
            if (sweepFilter && (i & 15) == 0) {
                const double progress = held > 0.0 ? std::min(t / held, 1.0) : 1.0;
                filter.Set(tone.filter, tone.cutoff * std::pow(cutoffRatio, progress), tone.q);
            }
            value = filter.Process(value);
        }
        if (!formants.empty()) {
            // The formants run side by side on the same input, and their weighted sum replaces the
            // plain sound instead of being added to it.
            double voiced = 0.0;
            for (std::size_t f = 0; f < formants.size(); ++f) voiced += formants[f].Process(value) * tone.formants[f].gain;
            value = voiced;
        }
        double amplitude = level;
        // The quarter-cycle offset starts the tremolo at full level; half a period later it is
        // down to 1 - tremoloDepth.
        if (tone.tremoloDepth > 0.0f)
            amplitude *= 1.0 - tone.tremoloDepth * (0.5 - 0.5 * sine(tone.tremoloRate * t + 0.25));
        value *= amplitude;
        // Frames before the buffer's start are computed but not written, so phase, envelope and
        // filters are already where they should be at frame 0.
        if (frame >= 0) {
            outL[frame] += static_cast<float>(value * gainL);
            outR[frame] += static_cast<float>(value * gainR);
        }
    }
}

// Plays the notes one after another, using the instrument as a template whose start is an offset
// in seconds. It returns the beat after the last note, which can be passed as startBeat to
// continue the line.
float Synth::Sequence(const Tone& instrument, const std::vector<Note>& notes, float bpm, float startBeat,
                      float legato) {
    const float secondsPerBeat = 60.0f / bpm;
    float beat = startBeat;
    for (const Note& note : notes) {
        // A key of 0 or less is a rest: nothing sounds, but its beats still pass.
        if (note.key > 0) {
            Tone tone = instrument;
            tone.start = instrument.start + beat * secondsPerBeat;
            // Legato changes how long the note is held, not when the next begins: at 120 bpm one
            // beat with legato 0.9 holds for 0.45 s of its 0.5 s.
            tone.length = note.beats * secondsPerBeat * legato;
            // The instrument's glide is kept as a ratio, so it covers the same interval on each
            // key: a template going from 440 to 220 Hz takes key 81 from 880 to 440 Hz.
            const float ratio = instrument.frequencyEnd > 0.0f && instrument.frequency > 0.0f
                                    ? instrument.frequencyEnd / instrument.frequency
                                    : 0.0f;
            tone.frequency = KeyToFrequency(note.key);
            tone.frequencyEnd = ratio > 0.0f ? tone.frequency * ratio : 0.0f;
            tone.gain = instrument.gain * note.velocity;
            // Varies the noise from note to note while keeping it repeatable: a note on beat 1.5
            // adds 1500 to the seed.
            tone.seed = instrument.seed + static_cast<uint32_t>(beat * 1000.0f);
            Add(tone);
        }
        beat += note.beats;
    }
    return beat;
}

void Synth::Echo(float delaySeconds, float feedback, float mix) {
    ThrowIfAbandoned();
    const auto size = static_cast<int64_t>(left.size());
    const auto delay = static_cast<int64_t>(std::llround(delaySeconds * sampleRate));
    if (delay <= 0 || delay >= size * 4) return;
    // The repeats heard, loudest first, each from its own distance back.
    std::vector<std::pair<int64_t, float>> repeats;
    float level = mix;
    // At most 15 repeats, ending once they fall to 0.01. A mix of 0.4 with feedback 0.5 gives six,
    // from 0.4 down to 0.0125.
    for (int repeat = 1; level > 0.01f && repeat < 16; ++repeat, level *= feedback) repeats.emplace_back(delay * repeat, level);
    if (repeats.empty()) return;
    // Worked from the end backwards, so every frame a repeat reads from (further back) is still
    // dry when it is read; only a loop's last stretch, which its first frames hear again, is kept
    // aside dry. Each frame takes its repeats in the same order as ever, so the sum is the same.
    const int64_t longest = repeats.back().first;
    // In a loop of 1000 frames whose longest repeat reaches 300 back, frames 700 onwards are kept.
    // Frame 100 then reads frame 800, which the backward pass has already overwritten, from this
    // copy. Without a loop the copy is empty.
    const int64_t keptFrom = looping ? std::max<int64_t>(0, size - longest) : size;
    const std::vector<float> tailL(left.begin() + keptFrom, left.end());
    const std::vector<float> tailR(right.begin() + keptFrom, right.end());
    auto dry = [&](const std::vector<float>& channel, const std::vector<float>& tail, int64_t at) {
        return at >= keptFrom ? tail[static_cast<std::size_t>(at - keptFrom)] : channel[static_cast<std::size_t>(at)];
    };
    for (int64_t i = size - 1; i >= 0; --i) {
        float l = left[static_cast<std::size_t>(i)];
        float r = right[static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k < repeats.size(); ++k) {
            const auto [shift, gain] = repeats[k];
            // In a loop the repeat of the last bars lands on the first ones.
            int64_t source = i - shift;
            if (looping) source = ((source % size) + size) % size;
            // Before the start of a sound that does not loop there is nothing to repeat.
            if (source < 0) continue;
            const bool crossed = k % 2 == 0; // alternate sides for a wide, soft repeat
            const float fromL = crossed ? dry(right, tailR, source) : dry(left, tailL, source);
            const float fromR = crossed ? dry(left, tailL, source) : dry(right, tailR, source);
            l += fromL * gain;
            r += fromR * gain;
        }
        left[static_cast<std::size_t>(i)] = l;
        right[static_cast<std::size_t>(i)] = r;
    }
}

void Synth::LowPass(float cutoffHz) {
    ThrowIfAbandoned();
    for (std::vector<float>* channel : {&left, &right}) {
        // A new filter for each channel, so the left side's memory does not leak into the right.
        Biquad filter;
        filter.Set(FilterKind::LowPass, cutoffHz, 0.707);
        // A looping buffer is run twice so the filter's memory at the loop point is the real one.
        if (looping)
            for (float sample : *channel) filter.Process(sample);
        for (float& sample : *channel) sample = static_cast<float>(filter.Process(sample));
    }
}

float Synth::Peak() const {
    float peak = 0.0f;
    for (float s : left) peak = std::max(peak, std::abs(s));
    for (float s : right) peak = std::max(peak, std::abs(s));
    return peak;
}

void Synth::Normalize(float peakDb) {
    const float peak = Peak();
    // Silence has no peak to scale from, and dividing by it would fail.
    if (peak <= 0.0f) return;
    // One factor for both sides keeps the stereo balance. For -6 dB the target is about 0.501, so
    // a peak of 0.25 is roughly doubled.
    const float scale = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& s : left) s *= scale;
    for (float& s : right) s *= scale;
}

// A high-pass filter takes out the constant offset; a loop gets the same extra settling run as in
// LowPass, so its two ends still meet.
void Synth::RemoveDc(float cutoffHz) {
    ThrowIfAbandoned();
    for (std::vector<float>* channel : {&left, &right}) {
        Biquad filter;
        filter.Set(FilterKind::HighPass, cutoffHz, 0.707);
        if (looping)
            for (float sample : *channel) filter.Process(sample);
        for (float& sample : *channel) sample = static_cast<float>(filter.Process(sample));
    }
}

void Synth::Limit(float ceilingDb) {
    ThrowIfAbandoned();
    PeakLimiter limiter(std::pow(10.0f, ceilingDb / 20.0f));
    const std::size_t size = left.size();
    const auto latency = static_cast<std::size_t>(limiter.Latency());
    // Each frame comes back `latency` frames after it went in, so it is written behind the one
    // being read and the buffer is limited in place.
    if (looping) {
        // Once round to learn the gain at the loop point, then again for real; the second round
        // ends on the loop's first frames, which it has overwritten by then, so they are kept dry.
        for (std::size_t i = 0; i < size; ++i) {
            // Works on copies and drops the results: this round only sets the limiter's state.
            float l = left[i], r = right[i];
            limiter.Process(l, r);
        }
        const std::size_t kept = std::min(size, latency);
        const std::vector<float> headL(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(kept));
        const std::vector<float> headR(right.begin(), right.begin() + static_cast<std::ptrdiff_t>(kept));
        // The extra `latency` frames push out the last results. With 1000 frames and a latency of
        // 50, steps 1000 to 1049 read the kept frames 0 to 49 and fill frames 950 to 999.
        for (std::size_t i = 0; i < size + latency; ++i) {
            const std::size_t at = i % size;
            const bool wrapped = i >= size;
            float l = wrapped ? headL[at] : left[at], r = wrapped ? headR[at] : right[at];
            limiter.Process(l, r);
            if (i >= latency) {
                left[(i - latency) % size] = l;
                right[(i - latency) % size] = r;
            }
        }
        return;
    }
    // Silence is fed in after the end to bring out the last `latency` frames; without it they
    // would be left inside the limiter.
    for (std::size_t i = 0; i < size + latency; ++i) {
        float l = i < size ? left[i] : 0.0f, r = i < size ? right[i] : 0.0f;
        limiter.Process(l, r);
        if (i >= latency) {
            left[i - latency] = l;
            right[i - latency] = r;
        }
    }
}

double Synth::MeasuredLoudness(Measure measure) const {
    // Only the integrated measure is told about looping; the loudest moment is sought in the
    // buffer as it lies.
    return measure == Measure::Integrated ? mz::Loudness::Integrated(left, right, sampleRate, looping)
                                          : mz::Loudness::LoudestMomentary(left, right, sampleRate);
}

float Synth::Master(float lufs, Measure measure, float ceilingDb) {
    // Limiting takes a little loudness away, so a few rounds close in on the target.
    float total = 1.0f;
    for (int round = 0; round < 8; ++round) {
        ThrowIfAbandoned();
        const double measured = MeasuredLoudness(measure);
        // Silence cannot be brought up to a target by any gain, so it is left as it is.
        if (measured <= mz::Loudness::silence) break;
        const double error = lufs - measured;
        if (std::abs(error) < 0.05) break;
        // Turns the error in decibels into a factor: measured at -20 for a target of -16, the gain
        // is about 1.585.
        const auto gain = static_cast<float>(std::pow(10.0, error / 20.0));
        Scale(gain);
        // The product of the gains applied, without what the limiter took away; the caller gets
        // this back.
        total *= gain;
        // The limiter runs only if the new gain pushes a sample over the ceiling, so quieter
        // material is just scaled.
        if (Peak() > std::pow(10.0f, ceilingDb / 20.0f)) Limit(ceilingDb);
    }
    return total;
}

void Synth::Scale(float gain) {
    for (float& s : left) s *= gain;
    for (float& s : right) s *= gain;
}

void Synth::FadeEdges(float inSeconds, float outSeconds) {
    const std::size_t size = left.size();
    // A fade longer than the sound is cut to its length. If the two overlap, the shared frames are
    // multiplied by both.
    const std::size_t fadeIn = std::min(size, static_cast<std::size_t>(inSeconds * sampleRate));
    const std::size_t fadeOut = std::min(size, static_cast<std::size_t>(outSeconds * sampleRate));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fadeIn);
        left[i] *= g;
        right[i] *= g;
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        // Counted back from the end, so the very last frame becomes 0, just as the first does in
        // the fade in.
        const float g = static_cast<float>(i) / static_cast<float>(fadeOut);
        left[size - 1 - i] *= g;
        right[size - 1 - i] *= g;
    }
}

PcmClip Synth::ToPcm() const {
    PcmClip clip;
    clip.sampleRate = sampleRate;
    clip.channels = 2;
    clip.samples.reserve(left.size() * 2);
    AppendPcm(clip.samples);
    return clip;
}

namespace {
int16_t ToSample(float s) {
    // Out-of-range values are clamped first, since they would not fit in 16 bits. Both extremes
    // map evenly, to 32767 and -32767.
    const float scaled = std::clamp(s, -1.0f, 1.0f) * 32767.0f;
    // The cast drops the fraction, so half a step away from zero is added to round to the nearest:
    // 0.5 gives 16383.5 and becomes 16384.
    return static_cast<int16_t>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
}
} // namespace

// Adds left and right in turn after whatever `samples` already holds, so several buffers can be
// joined into one clip.
void Synth::AppendPcm(std::vector<int16_t>& samples) const {
    const std::size_t first = samples.size();
    samples.resize(first + left.size() * 2);
    int16_t* out = samples.data() + first;
    for (std::size_t i = 0; i < left.size(); ++i) {
        out[2 * i] = ToSample(left[i]);
        out[2 * i + 1] = ToSample(right[i]);
    }
}

// Uses the buffers up: call it last, because no frames remain afterwards. Converting one block at
// a time avoids holding the whole sound in 16-bit form.
void Synth::PackInto(PackedPcm& packed) {
    std::vector<int16_t> block(2 * PackedPcm::blockFrames);
    uintptr_t doneLeft = 0, doneRight = 0;
    for (std::size_t from = 0; from < left.size(); from += PackedPcm::blockFrames) {
        const std::size_t count = std::min(PackedPcm::blockFrames, left.size() - from);
        for (std::size_t i = 0; i < count; ++i) {
            block[2 * i] = ToSample(left[from + i]);
            block[2 * i + 1] = ToSample(right[from + i]);
        }
        packed.Append(block.data(), count);
        // Only frames already packed are given back, since those pages lose their contents; the
        // returned address lets the next block go on from there.
        doneLeft = GiveBackPages(left, from + count, doneLeft);
        doneRight = GiveBackPages(right, from + count, doneRight);
    }
    GiveBackPages(left);
    GiveBackPages(right);
    // Swapping with an empty vector frees the storage, which clear() would keep.
    std::vector<float>().swap(left);
    std::vector<float>().swap(right);
}

} // namespace mz
