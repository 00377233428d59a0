/*
 * Renders a set of named music themes and sound effects entirely in code, so no recorded audio is
 * read. Render looks a name up in two tables; the recipe found there fills a Synth of fixed length
 * with tones and note sequences, adds echo or filtering where wanted, and passes it to a finishing
 * step that sets loudness and converts it to PCM. Themes choose between packed and plain output
 * themselves, while effects are made plain and packed afterwards by Render. Randomness comes from
 * seeds written into the recipes, so a name gives the same sound each time. The order inside a
 * recipe matters: notes first, then echo, then offset removal, mastering, fades and conversion.
 */
#include "platform/audio/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace mz {

namespace {

// A small deterministic random source for scattering crackles and bubbles.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : state(seed) {}
    float Next() { // 0..1
        // Unsigned arithmetic wraps at 2^32, and that wrap is part of the generator. Each call
        // moves the state on, so adding, removing or reordering a draw in a recipe changes every
        // later value it gets.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly. The largest result is
        // 16777215 / 16777216, so 1.0 itself is not returned.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    // Takes exactly one draw per call, whatever the bounds are.
    float Range(float low, float high) { return low + (high - low) * Next(); }

private:
    uint32_t state = 1;
};

// Mastering: no offset, then the loudness every built-in sound shares (an effect over its loudest
// 400 ms, a theme over its loop), peaks held under -1 dBFS; a one-shot gets short fades at its
// ends. `lift` moves one effect a little off the common level (LU).
PcmClip Finish(Synth& synth, float lift = 0.0f, float fadeOut = 0.015f) {
    // The offset goes before the loudness and peak are set, because a constant shift would use up
    // headroom under the peak ceiling without being heard.
    synth.RemoveDc();
    synth.Master(SoundRecipes::effectLoudness + lift, Synth::Measure::LoudestMomentary, SoundRecipes::peakCeiling);
    // A loop is left unfaded, since a fade at its ends would be heard as a dip at each pass. For a
    // one-shot the fades come after mastering; they can only lower samples, so the peak ceiling
    // still holds.
    if (!synth.Looping()) synth.FadeEdges(0.002f, fadeOut);
    return synth.ToPcm();
}

// A loop turned round so it starts where its wave passes through zero: the first sample of a
// looping sound does not click, and the loop stays as seamless as it was.
PcmClip StartQuietly(PcmClip clip) {
    const std::size_t frames = clip.Frames();
    // Only the first twentieth of a second (50 ms) is searched, or the whole clip if it is
    // shorter. An empty clip gives a search of 0, and the rotation below then moves nothing.
    const std::size_t search = std::min<std::size_t>(frames, Synth::sampleRate / 20);
    std::size_t quietest = 0;
    // Larger than any possible level: two 16-bit samples sum to at most 65536 in magnitude, so the
    // first frame examined is sure to replace it.
    int lowest = 1 << 30;
    for (std::size_t i = 0; i < search; ++i) {
        // Samples are interleaved left and right, so frame i sits at 2i and 2i + 1. Both sides are
        // added because a frame that is quiet on one side only would still click on the other.
        const int level = std::abs(clip.samples[2 * i]) + std::abs(clip.samples[2 * i + 1]);
        if (level < lowest) lowest = level, quietest = i;
    }
    // Rotates by whole frames. An odd number of samples would swap left and right; with the
    // quietest frame at 37, for example, the shift is 74 samples. The frames taken from the front
    // go to the back, so the cycle keeps its length and its order. This works on plain samples and
    // so has to happen before any packing.
    std::rotate(clip.samples.begin(), clip.samples.begin() + static_cast<std::ptrdiff_t>(2 * quietest), clip.samples.end());
    return clip;
}

// A theme for the sound device comes packed (PcmClip::packed), made block by block from the
// synthesiser's channels; otherwise as plain samples. The frames are the same either way.
PcmClip FinishTheme(Synth& synth, bool packed) {
    // Differs from Finish in its loudness target, in measuring over the whole theme instead of its
    // loudest moment, and in having no edge fades, as the themes that come here are loops.
    synth.RemoveDc();
    synth.Master(SoundRecipes::themeLoudness, Synth::Measure::Integrated, SoundRecipes::peakCeiling);
    if (!packed) return synth.ToPcm();
    PcmClip clip;
    synth.PackInto(clip.packed);
    // Closes the packed data, so it has to follow the last frames put in.
    clip.packed.Finish();
    return clip;
}

// The envelope of something hit: full level for the tone's own short length, then a curved release
// that makes up most of what is heard. With a length of 0.002 s and a release of 0.3 s, the ring
// is nearly all release. The release comes first in the argument list, before the attack.
Envelope Struck(float release, float attack = 0.001f) {
    return {.attack = attack, .decay = 0.0f, .sustain = 1.0f, .release = release, .curved = true};
}

// ----- drums shared by the themes

void Kick(Synth& s, float at, float gain) {
    // The drop from 150 Hz to 48 Hz within 30 ms gives the thump; the release then carries the low
    // end of it.
    s.Add({.wave = Wave::Sine, .start = at, .length = 0.03f, .frequency = 150.0f, .frequencyEnd = 48.0f,
           .gain = gain, .envelope = Struck(0.16f, 0.002f)});
}

// The noise seed is worked out from the start time, so successive hats differ but a theme renders
// identically every time. A hat at 0.2381 s gets 2382 + 3 = 2385. The time must not be negative,
// because it is converted to an unsigned number.
void Hat(Synth& s, float at, float gain, float pan) {
    s.Add({.wave = Wave::Noise, .start = at, .length = 0.004f, .gain = gain, .pan = pan,
           .filter = FilterKind::HighPass, .cutoff = 7000.0f, .envelope = Struck(0.035f),
           .seed = static_cast<uint32_t>(at * 10007.0f) + 3u});
}

// Softer than the hat through its 12 ms attack and its band around 6 kHz. It too takes its seed
// from the time, with another multiplier, so a shaker and a hat at the same moment do not usually
// share their noise.
void Shaker(Synth& s, float at, float gain, float pan) {
    s.Add({.wave = Wave::Noise, .start = at, .length = 0.02f, .gain = gain, .pan = pan,
           .filter = FilterKind::BandPass, .cutoff = 6000.0f, .q = 1.2f,
           .envelope = {.attack = 0.012f, .decay = 0.0f, .sustain = 1.0f, .release = 0.04f},
           .seed = static_cast<uint32_t>(at * 7919.0f) + 11u});
}

// Three bursts 11 ms apart are heard as one clap: two at 60% gain with a 12 ms release, then one
// at full gain with a 90 ms tail. Adding the burst number to the seed gives each burst its own
// noise, where a shared seed would sound like an echo of one click.
void Clap(Synth& s, float at, float gain) {
    for (int burst = 0; burst < 3; ++burst)
        s.Add({.wave = Wave::Noise, .start = at + 0.011f * burst, .length = 0.004f, .gain = gain * (burst == 2 ? 1.0f : 0.6f),
               .filter = FilterKind::BandPass, .cutoff = 1500.0f, .q = 1.1f,
               .envelope = Struck(burst == 2 ? 0.09f : 0.012f), .seed = static_cast<uint32_t>(at * 613.0f) + burst + 5u});
}

// ----- music

using Chord = std::vector<int>; // keys, root first

// The third is 3 semitones up for minor and 4 for major, the fifth 7 for both: Triad(57, true) is
// {57, 60, 64}.
Chord Triad(int root, bool minor) { return {root, root + (minor ? 3 : 4), root + 7}; }

// Appends the whole progression the given number of times; zero gives an empty list. The bar count
// grows with it, so it has to agree with the length of the Synth the chords are meant for.
std::vector<Chord> Repeat(const std::vector<Chord>& chords, int times) {
    std::vector<Chord> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), chords.begin(), chords.end());
    return out;
}

// Works on its own copy, so the caller can go on using the tune at its written pitch. Key 0 marks
// a rest and stays 0; shifted by 12 it would turn into a very low note.
std::vector<Note> Transposed(std::vector<Note> notes, int by) {
    for (Note& n : notes)
        if (n.key) n.key += by;
    return notes;
}

// The remainder in C++ keeps the sign of its left side, so keys below the tonic need the extra +
// 12. Key 55 against tonic 60 gives -5, then 7, which is in the scale.
bool InMajorScale(int key, int tonic) {
    static const bool major[12] = {true, false, true, false, true, true, false, true, false, true, false, true};
    return major[((key - tonic) % 12 + 12) % 12];
}

// A tune made up over one chord a bar: each bar takes a rhythm (beats per note, a negative length
// is a rest); notes on the beat are chord tones, the others steps of the scale, and the line moves
// mostly by small steps inside the register. The same seed gives the same tune.
std::vector<Note> Improvise(const std::vector<Chord>& bars, const std::vector<std::vector<float>>& rhythms, int low,
                            int high, int tonic, uint32_t seed) {
    // There must be at least one rhythm whenever there are bars. The register has to contain a
    // usable key for every note: a span of 12 semitones or more is enough, as it holds every pitch
    // class. With a narrower one the list of choices could be empty, and taking its first entry
    // would be undefined.
    Scatter scatter(seed);
    // The line sets out from the middle of the register: 67 to 84 gives 75.
    int previous = (low + high) / 2;
    std::vector<Note> out;
    for (std::size_t b = 0; b < bars.size(); ++b) {
        // Rhythms are reused in turn when there are more bars than rhythms; with four of them, the
        // fifth bar takes the first again. Each should add up to 4 beats, rests included, or the
        // tune drifts away from the chords.
        const auto& rhythm = rhythms[b % rhythms.size()];
        float beat = 0.0f;
        for (std::size_t i = 0; i < rhythm.size(); ++i) {
            const float beats = rhythm[i];
            if (beats < 0.0f) {
                out.push_back({0, -beats});
                // The length is negative here, so subtracting it moves the position forward: {2,
                // 1, -1} passes through beats 0, 2, 3 and ends at 4. The previous key is left
                // alone, so the line carries on after the rest from where it was.
                beat -= beats;
                continue;
            }
            // The small tolerance absorbs rounding in the running sum. In {1.5, 0.5, 2} the notes
            // begin at 0, 1.5 and 2, so only the middle one is off the beat.
            const bool onBeat = std::abs(beat - std::round(beat)) < 0.01f;
            // The final note of the tune has to be the first key of its chord, in some octave, so
            // that the tune comes to rest. If the last rhythm used ends in a rest, no note meets
            // this test and the closing note follows the ordinary rules.
            const bool last = b + 1 == bars.size() && i + 1 == rhythm.size();
            std::vector<int> choices;
            for (int k = low; k <= high; ++k) {
                bool chordTone = false;
                // Only the pitch class counts, so chords written in a low octave still guide a
                // high tune. A negative multiple of 12 also has remainder 0, so no correction for
                // sign is needed here.
                for (int c : bars[b]) chordTone |= (k - c) % 12 == 0;
                if (last ? (k - bars[b][0]) % 12 == 0 : onBeat ? chordTone : InMajorScale(k, tonic)) choices.push_back(k);
            }
            // The range runs from -4 up to just under 5, and rounding down makes nine equally wide
            // steps, -4 to 4. The goal may lie outside the register or off the scale; the search
            // below brings it back to an allowed key.
            const int goal = previous + static_cast<int>(std::floor(scatter.Range(-4.0f, 5.0f)));
            // Picks the allowed key nearest the goal while avoiding a repeat. Keys are visited
            // upwards, and when the best so far is the previous note, the next different key
            // replaces it even if it is farther off. With choices 72, 76, 79, 84, previous 76 and
            // goal 77, 76 wins at first but 79 takes over. A repeat remains possible when the
            // previous note is the highest choice or the only one.
            int best = choices.front();
            for (int k : choices)
                if (std::abs(k - goal) < std::abs(best - goal) || (k != previous && best == previous)) best = k;
            // Notes off the beat are softer, which gives the line its pulse.
            out.push_back({best, beats, onBeat ? 1.0f : 0.75f});
            previous = best;
            beat += beats;
        }
    }
    return out;
}

// Each chord is held for beatsEach, one voice per chord note.
void Chords(Synth& s, const Tone& instrument, const std::vector<Chord>& chords, float beatsEach, float bpm,
            float legato, float startBeat = 0.0f) {
    // The first chord decides how many voices there are, so the list must not be empty and no
    // later chord may have fewer notes than the first. Silent bars are written as chords of zeros
    // of the same size.
    const std::size_t voices = chords.front().size();
    for (std::size_t v = 0; v < voices; ++v) {
        std::vector<Note> line;
        for (const auto& chord : chords) line.push_back({chord[v], beatsEach});
        Tone voice = instrument;
        // Voices are spread evenly around the instrument's own pan, 0.3 apart: three voices land
        // at -0.3, 0 and +0.3.
        voice.pan = instrument.pan + (static_cast<float>(v) - static_cast<float>(voices - 1) * 0.5f) * 0.3f;
        s.Sequence(voice, line, bpm, startBeat, legato);
    }
}

// Eighth-note broken chords: root, third, fifth, third, over and over.
std::vector<Note> Arpeggiate(const std::vector<Chord>& chords, int eighthsPerChord) {
    // The pattern reaches index 2, so each chord needs at least three notes. Eight eighths of half
    // a beat fill one 4-beat bar, which is the count the themes here use.
    static const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
    std::vector<Note> line;
    for (const auto& chord : chords)
        for (int i = 0; i < eighthsPerChord; ++i)
            line.push_back({chord[static_cast<std::size_t>(pattern[i % 8])], 0.5f, i % 2 == 0 ? 1.0f : 0.7f});
    return line;
}

// The menu theme in C major at 105 bpm, 28 bars (64 s): the cheerful tune (A), a second tune
// over new chords with a bell lead (B), the first tune again with a counter-line (A'), and a
// quiet four-bar bridge that leads back to the start.
PcmClip GameMusic(bool packed) {
    const float bpm = 105.0f;
    const float beat = 60.0f / bpm;
    const int bars = 28;
    // 28 bars of 4 beats at 0.571 s each make 64 s. The length must be a whole number of bars, or
    // the beat would stumble where the loop comes round.
    Synth s(4.0f * bars * beat, true);
    const std::vector<Chord> a = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62},
                                  {60, 64, 67}, {57, 60, 64}, {57, 62, 65}, {55, 59, 62}};
    const std::vector<Chord> b = {{53, 57, 60}, {55, 59, 62}, {52, 55, 59}, {57, 60, 64},
                                  {50, 53, 57}, {52, 55, 59}, {53, 57, 60}, {55, 59, 62}};
    const std::vector<Chord> bridge = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {55, 59, 62}};
    // One chord per bar over the whole theme: 8 + 8 + 8 + 4 = 28, matching the bar count. The
    // arpeggio and the bass are built from this list, so changing a section's length means
    // changing the bar count and the start beats of the sections after it.
    std::vector<Chord> all = a;
    all.insert(all.end(), b.begin(), b.end());
    all.insert(all.end(), a.begin(), a.end());
    all.insert(all.end(), bridge.begin(), bridge.end());

    const std::vector<Note> tune = {
        {76, 1}, {79, 1}, {76, 0.5f}, {74, 0.5f}, {72, 1},    // C
        {69, 1.5f}, {72, 0.5f}, {76, 1}, {0, 1},              // Am
        {77, 1}, {76, 0.5f}, {74, 0.5f}, {72, 1}, {69, 1},    // F
        {74, 1.5f}, {76, 0.5f}, {74, 1}, {0, 1},              // G
        {76, 1}, {79, 1}, {81, 0.5f}, {79, 0.5f}, {76, 1},    // C
        {84, 1}, {83, 0.5f}, {81, 0.5f}, {76, 2},             // Am
        {77, 1}, {76, 0.5f}, {74, 0.5f}, {69, 1}, {74, 1},    // Dm
        {71, 1}, {74, 1}, {67, 2},                            // G
    };
    const Tone lead = {.wave = Wave::Triangle, .gain = 0.32f, .pan = 0.1f, .vibratoRate = 5.0f, .vibratoDepth = 0.004f,
                       .envelope = {.attack = 0.015f, .decay = 0.3f, .sustain = 0.55f, .release = 0.25f}};
    const Tone sparkle = {.wave = Wave::Sine, .gain = 0.12f, .pan = 0.1f,
                          .envelope = {.attack = 0.01f, .decay = 0.25f, .sustain = 0.3f, .release = 0.2f}};
    // Sections start at beats 0, 32, 64 and 96. The tune fills exactly 32 beats, and its octave
    // doubling is added on the first pass only, so the return at beat 64 leaves room for the
    // counter-line.
    s.Sequence(lead, tune, bpm, 0.0f);
    s.Sequence(sparkle, Transposed(tune, 12), bpm, 0.0f);
    s.Sequence(lead, tune, bpm, 64.0f);
    // B: a bell carries a new tune; A': a soft counter-line answers the tune a sixth below.
    const std::vector<Note> second = Improvise(b, {{1, 1, 1, 1}, {1.5f, 0.5f, 2}, {0.5f, 0.5f, 1, 1, 1}, {2, 1, -1}},
                                               67, 84, 60, 211);
    s.Sequence({.wave = Wave::Sine, .gain = 0.3f, .pan = -0.1f, .envelope = Struck(0.6f, 0.003f)}, second, bpm, 32.0f, 0.6f);
    // 19 semitones is an octave and a fifth, almost exactly three times the frequency (2^(19/12)
    // is about 2.997). The quiet copy blends in as an overtone of the bell instead of sounding
    // like a second part.
    s.Sequence({.wave = Wave::Sine, .gain = 0.08f, .pan = -0.1f, .envelope = Struck(0.3f, 0.003f)}, Transposed(second, 19),
               bpm, 32.0f, 0.5f);
    // Drawn from the chords of the first section, not from the tune itself, so the two agree in
    // harmony only. Editing the tune leaves this line unchanged.
    const std::vector<Note> counter = Improvise(a, {{2, 2}, {3, 1}, {2, 1, 1}, {4}}, 60, 72, 60, 223);
    s.Sequence({.wave = Wave::Triangle, .gain = 0.14f, .pan = -0.35f,
                .envelope = {.attack = 0.05f, .decay = 0.3f, .sustain = 0.6f, .release = 0.3f}},
               counter, bpm, 64.0f, 0.9f);
    // Its lengths add up to 16 beats, so it starts at beat 96 and ends with the loop at beat 112.
    const std::vector<Note> bridgeTune = {{76, 2}, {72, 2}, {77, 2}, {76, 1}, {74, 1}, {74, 2}, {71, 1}, {74, 1}, {79, 4}};
    s.Sequence({.wave = Wave::Sine, .gain = 0.26f, .pan = 0.2f, .vibratoRate = 5.0f, .vibratoDepth = 0.005f,
                .envelope = {.attack = 0.03f, .decay = 0.4f, .sustain = 0.5f, .release = 0.4f}},
               bridgeTune, bpm, 96.0f, 0.9f);

    s.Sequence({.wave = Wave::Square, .gain = 0.07f, .pan = -0.25f, .duty = 0.3f, .filter = FilterKind::LowPass,
                .cutoff = 1400.0f, .envelope = {.attack = 0.004f, .decay = 0.18f, .sustain = 0.0f, .release = 0.1f}},
               Arpeggiate(all, 8), bpm, 0.0f, 0.9f);
    std::vector<Note> bass;
    for (std::size_t bar = 0; bar < all.size(); ++bar) {
        // The bass sits an octave below the first key of the chord. Bar 0 starts from 60 and plays
        // 48 then 55, two beats each. The walking bars, 8 to 15, take four single beats instead:
        // from 53 they play 41, 45, 48, 45.
        const int root = all[bar][0] - 12;
        const bool walking = bar >= 8 && bar < 16;
        if (walking) {
            for (int step : {0, 4, 7, 4}) bass.push_back({root + step - (root >= 48 ? 12 : 0), 1.0f});
        } else {
            bass.push_back({root - (root >= 50 ? 12 : 0), 2.0f});
            bass.push_back({root - (root >= 50 ? 12 : 0) + 7, 2.0f});
        }
    }
    s.Sequence({.wave = Wave::Triangle, .gain = 0.3f, .filter = FilterKind::LowPass, .cutoff = 700.0f,
                .envelope = {.attack = 0.01f, .decay = 0.4f, .sustain = 0.5f, .release = 0.2f}},
               bass, bpm, 0.0f, 0.9f);
    // Here b counts beats and hides the chord list of the same name. Shakers fall halfway between
    // beats, alternating sides, and in the bridge from beat 96 only after odd beats. The kick
    // marks the first beat of each bar from 32 to 95.
    for (int b = 0; b < 4 * bars; ++b) {
        const bool bridgeBars = b >= 96;
        if (!bridgeBars || b % 2) Shaker(s, (b + 0.5f) * beat, 0.05f, b % 2 ? 0.3f : -0.3f);
        if (b >= 32 && b < 96 && b % 4 == 0) Kick(s, b * beat, 0.2f);
    }
    // Added after all the notes so that it covers all of them. Three quarters of a beat makes the
    // repeats fall between the eighth notes.
    s.Echo(beat * 0.75f, 0.35f, 0.22f);
    return FinishTheme(s, packed);
}

// The in-level theme in G major at 126 bpm, 32 bars (61 s): the plucked tune over the pulse (A),
// a brighter second tune over new chords (B), the first tune an octave up with busier hats (A'),
// and a lighter section with long notes and half-time drums (C) before it all comes round.
PcmClip LevelMusic1(bool packed) {
    const float bpm = 126.0f;
    const float beat = 60.0f / bpm;
    const int bars = 32;
    // 32 bars of 4 beats at 0.476 s, about 61 s. The sections are 8 bars each and begin at beats
    // 0, 32, 64 and 96.
    Synth s(4.0f * bars * beat, true);
    const std::vector<Chord> a = Repeat({{43, 47, 50}, {40, 43, 47}, {48, 52, 55}, {50, 54, 57}}, 2);
    const std::vector<Chord> b = {{48, 52, 55}, {50, 54, 57}, {47, 50, 54}, {40, 43, 47},
                                  {48, 52, 55}, {50, 54, 57}, {43, 47, 50}, {43, 47, 50}};
    const std::vector<Chord> c = Repeat({{40, 43, 47}, {48, 52, 55}, {43, 47, 50}, {50, 54, 57}}, 2);
    std::vector<Chord> all = a;
    all.insert(all.end(), b.begin(), b.end());
    all.insert(all.end(), a.begin(), a.end());
    all.insert(all.end(), c.begin(), c.end());

    // The pulse takes its keys straight from the chords, which is why they are written so low in
    // this theme. Every bar has eight eighths, with the third and the seventh an octave up: root
    // 43 gives 43, 43, 55, 43, 43, 43, 55, 43. From bar 24 the level drops to 0.7, and off-beat
    // notes there reach 0.7 * 0.7 = 0.49.
    std::vector<Note> pulse;
    for (std::size_t bar = 0; bar < all.size(); ++bar)
        for (int e = 0; e < 8; ++e)
            pulse.push_back({all[bar][0] + (e % 4 == 2 ? 12 : 0), 0.5f, (e % 2 ? 0.7f : 1.0f) * (bar >= 24 ? 0.7f : 1.0f)});
    s.Sequence({.wave = Wave::Square, .gain = 0.22f, .duty = 0.25f, .filter = FilterKind::LowPass, .cutoff = 650.0f,
                .envelope = {.attack = 0.003f, .decay = 0.12f, .sustain = 0.25f, .release = 0.06f}},
               pulse, bpm, 0.0f, 0.8f);
    // One chord per beat, sounding on the second and fourth beats, two octaves above the written
    // keys. The silent beats need three zeros each: Chords counts its voices from the first entry,
    // which is one of these rests, and an empty chord there would leave no voices at all.
    std::vector<Chord> stabChords;
    for (const Chord& chord : all)
        for (int q = 0; q < 4; ++q) stabChords.push_back(q % 2 ? Chord{chord[0] + 24, chord[1] + 24, chord[2] + 24} : Chord{0, 0, 0});
    Chords(s, {.wave = Wave::Triangle, .gain = 0.07f,
               .envelope = {.attack = 0.005f, .decay = 0.15f, .sustain = 0.0f, .release = 0.1f}},
           stabChords, 1.0f, bpm, 0.5f);

    const std::vector<Note> phrase = {
        {74, 0.5f}, {79, 0.5f}, {83, 0.5f}, {81, 0.5f}, {79, 1}, {74, 1},                 // G
        {76, 0.5f}, {79, 0.5f}, {83, 1}, {81, 0.5f}, {79, 0.5f}, {76, 1},                 // Em
        {76, 0.5f}, {79, 0.5f}, {84, 1}, {83, 0.5f}, {81, 0.5f}, {79, 1},                 // C
    };
    // The three-bar phrase is used twice with different fourth bars: 12 + 4 + 12 + 4 = 32 beats,
    // the length of the section.
    std::vector<Note> tune = phrase;
    tune.insert(tune.end(), {{78, 1}, {81, 0.5f}, {79, 0.5f}, {78, 1}, {74, 1}}); // D
    tune.insert(tune.end(), phrase.begin(), phrase.end());
    tune.insert(tune.end(), {{81, 0.5f}, {78, 0.5f}, {74, 1}, {76, 0.5f}, {78, 0.5f}, {0, 1}}); // D
    const Tone pluck = {.wave = Wave::Square, .gain = 0.16f, .pan = 0.15f, .duty = 0.5f, .filter = FilterKind::LowPass,
                        .cutoff = 2400.0f, .envelope = {.attack = 0.004f, .decay = 0.2f, .sustain = 0.3f, .release = 0.12f}};
    s.Sequence(pluck, tune, bpm, 0.0f, 0.8f);
    // The returning tune uses the same instrument made quieter, thinner and moved to the other
    // side, so that an octave higher it does not stand out too sharply.
    Tone high = pluck;
    high.gain = 0.11f;
    high.duty = 0.3f;
    high.pan = -0.15f;
    s.Sequence(high, Transposed(tune, 12), bpm, 64.0f, 0.7f);
    // Tonic 67 gives the G major scale. Here too the four rhythms go twice round eight bars.
    const std::vector<Note> second = Improvise(b, {{0.5f, 0.5f, 0.5f, 0.5f, 1, 1}, {1, 0.5f, 0.5f, 2}, {0.5f, 0.5f, 1, 0.5f, 0.5f, 1}, {1.5f, 0.5f, 1, -1}},
                                               71, 86, 67, 307);
    s.Sequence({.wave = Wave::Triangle, .gain = 0.3f, .pan = 0.1f, .vibratoRate = 6.0f, .vibratoDepth = 0.005f,
                .envelope = {.attack = 0.004f, .decay = 0.15f, .sustain = 0.4f, .release = 0.1f}},
               second, bpm, 32.0f, 0.8f);
    // The last bar takes the rhythm {4} over {50, 54, 57}, and 74 is the only octave of 50 between
    // 69 and 83. The line therefore ends on a held 74 whatever the seed is.
    const std::vector<Note> calm = Improvise(c, {{2, 2}, {3, 1}, {2, 1, 1}, {4}}, 69, 83, 67, 311);
    s.Sequence({.wave = Wave::Sine, .gain = 0.3f, .pan = -0.1f, .vibratoRate = 5.0f, .vibratoDepth = 0.006f,
                .envelope = {.attack = 0.02f, .decay = 0.3f, .sustain = 0.6f, .release = 0.3f}},
               calm, bpm, 96.0f, 0.9f);
    for (int b = 0; b < 4 * bars; ++b) {
        // From beat 96 the kick drops from every second beat to every fourth. The extra hats at
        // quarter-beat offsets belong to beats 64 to 95, and the claps, on the third beat of each
        // bar, to beats 32 to 63.
        const bool light = b >= 96;
        if (light ? b % 4 == 0 : b % 2 == 0) Kick(s, b * beat, 0.4f);
        Hat(s, (b + 0.5f) * beat, 0.09f, 0.35f);
        if (b >= 64 && b < 96) Hat(s, (b + 0.25f) * beat, 0.04f, -0.35f);
        if (b >= 32 && b < 64 && b % 4 == 2) Clap(s, b * beat, 0.12f);
    }
    s.Echo(beat * 0.5f, 0.3f, 0.18f);
    return FinishTheme(s, packed);
}

// The level-complete theme in C major at 120 bpm: an opening of four bars of bright fanfare that
// plays once, then a calm loop of 30 bars (60 s) of soft chords, a music-box tune and a slow bass.
PcmClip LevelMusic2(bool packed) {
    const float bpm = 120.0f;
    const float beat = 60.0f / bpm;
    // The calm loop: four-bar turns of soft chords, well under the fanfare.
    const int bars = 30;
    Synth calm(4.0f * bars * beat, true);
    // Scales every part of the loop alike. The loop is mastered to a fixed loudness afterwards, so
    // this does not make it quieter in the end; it sets how far the opening stands above it.
    // Halving it roughly doubles the mastering gain, which is then applied to the opening as well.
    const float level = 0.5f;
    const auto C = Triad(60, false), Am = Triad(57, true), F = Triad(53, false), G = Triad(55, false),
               Em = Triad(52, true), Dm = Triad(50, true);
    // One chord per bar, 30 in all, to match the length of the loop. The list is also the source
    // of the bass, the arpeggio and the music-box tune.
    const std::vector<Chord> chords = {C, Am, F, G, C, Em, F, G, Am, F, C, G, F, G, Em, Am, Dm, G, C, Am, F, Dm, G, G,
                                       F, G, C, G, Dm, G};
    Chords(calm, {.wave = Wave::Triangle, .gain = 0.07f * level, .filter = FilterKind::LowPass, .cutoff = 1200.0f,
                  .envelope = {.attack = 0.4f, .decay = 0.5f, .sustain = 0.8f, .release = 0.6f, .curved = false}},
           chords, 4.0f, bpm, 0.95f);
    std::vector<Note> bass;
    // Three beats on the root two octaves down, then one on the fifth above it: chord root 60
    // gives 36 and 43.
    for (const Chord& chord : chords) bass.insert(bass.end(), {{chord[0] - 24, 3.0f}, {chord[0] - 17, 1.0f}});
    calm.Sequence({.wave = Wave::Sine, .gain = 0.22f * level,
                   .envelope = {.attack = 0.02f, .decay = 0.8f, .sustain = 0.5f, .release = 0.4f}},
                  bass, bpm, 0.0f, 0.9f);
    std::vector<Chord> upper;
    for (const Chord& chord : chords) upper.push_back({chord[0] + 12, chord[1] + 12, chord[2] + 12});
    calm.Sequence({.wave = Wave::Sine, .gain = 0.05f * level, .pan = 0.3f,
                   .envelope = {.attack = 0.002f, .decay = 0.12f, .sustain = 0.0f, .release = 0.15f}},
                  Arpeggiate(upper, 8), bpm, 0.0f);
    // Six rhythms go five times round the 30 bars. The last bar is a two-beat rest and a two-beat
    // note over G, and 79 is the only G between 72 and 86, so the loop closes on it before
    // returning to C.
    const std::vector<Note> box = Improvise(chords, {{2, 2}, {1, 1, 2}, {3, 1}, {4}, {2, 1, 1}, {-2, 2}}, 72, 86, 60, 401);
    calm.Sequence({.wave = Wave::Sine, .gain = 0.2f * level, .pan = -0.15f, .envelope = Struck(0.9f, 0.002f)}, box, bpm,
                  0.0f, 0.2f);
    calm.Sequence({.wave = Wave::Sine, .gain = 0.04f * level, .pan = -0.15f, .envelope = Struck(0.4f, 0.002f)},
                  Transposed(box, 12), bpm, 0.0f, 0.2f);
    for (int b = 0; b < 4 * bars; ++b)
        if (b % 2) Shaker(calm, b * beat, 0.025f * level, b % 4 == 1 ? 0.3f : -0.3f);
    calm.Echo(beat * 0.75f, 0.3f, 0.15f);

    // Mastered over the loop, the part that is heard; the opening keeps its place above it. The
    // loop is made first and packed (its channels going as it is packed) before the opening is
    // made, so the two are never held as float channels together.
    calm.RemoveDc();
    // The gain returned here is kept for the opening, so that both parts are scaled by the same
    // amount.
    const float gain = calm.Master(SoundRecipes::themeLoudness, Synth::Measure::Integrated, SoundRecipes::peakCeiling);
    PcmClip clip;
    // The loop is packed on its own because it is made first but has to follow the opening in the
    // clip. For plain output nothing is converted yet, and the loop waits in its Synth until the
    // opening has been written.
    PackedPcm loop;
    if (packed) {
        calm.PackInto(loop);
        loop.Finish();
    }

    // The opening: four bars of bright fanfare that play once.
    Synth opening(16.0f * beat);
    const std::vector<Note> fanfare = {
        {67, 0.5f}, {72, 0.5f}, {76, 0.5f}, {79, 0.5f}, {84, 1.5f}, {79, 0.5f}, // C
        {81, 1}, {77, 0.5f}, {81, 0.5f}, {84, 1}, {81, 1},                      // F
        {83, 0.5f}, {81, 0.5f}, {79, 0.5f}, {77, 0.5f}, {74, 1}, {79, 1},       // G
        {76, 0.5f}, {79, 0.5f}, {84, 1}, {0, 2},                                // C
    };
    opening.Sequence({.wave = Wave::Square, .gain = 0.2f, .duty = 0.25f, .filter = FilterKind::LowPass, .cutoff = 3000.0f,
                      .envelope = {.attack = 0.005f, .decay = 0.15f, .sustain = 0.5f, .release = 0.15f}},
                     fanfare, bpm, 0.0f, 0.85f);
    opening.Sequence({.wave = Wave::Triangle, .gain = 0.18f, .pan = -0.2f,
                      .envelope = {.attack = 0.005f, .decay = 0.2f, .sustain = 0.4f, .release = 0.15f}},
                     Transposed(fanfare, -12), bpm, 0.0f, 0.85f);
    const std::vector<Note> fanfareBass = {{48, 1}, {43, 1}, {48, 1}, {43, 1}, {41, 1}, {48, 1}, {41, 1}, {48, 1},
                                           {43, 1}, {50, 1}, {43, 1}, {50, 1}, {48, 1}, {43, 1}, {48, 1}, {52, 1}};
    opening.Sequence({.wave = Wave::Triangle, .gain = 0.35f,
                      .envelope = {.attack = 0.004f, .decay = 0.25f, .sustain = 0.2f, .release = 0.1f}},
                     fanfareBass, bpm, 0.0f, 0.7f);
    // Kick on the even beats, clap on the odd ones, and a hat halfway between each pair.
    for (int b = 0; b < 16; ++b) {
        if (b % 2 == 0) Kick(opening, b * beat, 0.35f);
        else Clap(opening, b * beat, 0.16f);
        Hat(opening, (b + 0.5f) * beat, 0.07f, -0.3f);
    }
    opening.Echo(beat * 0.25f, 0.25f, 0.12f);

    opening.RemoveDc();
    // The loop's gain is used in place of a mastering pass of its own, which would bring the
    // fanfare to the same loudness as the loop and lose the contrast. That gain was worked out for
    // quieter material, so the louder opening may go over the ceiling; the limiter has to come
    // after the scaling.
    opening.Scale(gain);
    opening.Limit(SoundRecipes::peakCeiling);
    // No fade at the start, to keep the first note's attack. The 50 ms fade at the end brings the
    // opening to silence, so it does not break off with a click where the loop begins.
    opening.FadeEdges(0.0f, 0.05f);
    // Counted in frames, not samples. This is where playback returns to after the first pass, so
    // the opening is not heard again. It has to be read before the opening's Synth is replaced
    // below.
    clip.loopStart = opening.Frames();
    if (packed) {
        // The loop's packed frames go straight behind the opening's.
        opening.PackInto(clip.packed);
        clip.packed.Append(loop);
        clip.packed.Finish();
        return clip;
    }
    // The loop's samples go straight behind the opening's, in one buffer made to measure, and each
    // part's working buffers go as soon as it is converted.
    clip.samples.reserve(2 * (opening.Frames() + calm.Frames()));
    opening.AppendPcm(clip.samples);
    // Replaced by an empty Synth to give its buffers back before the loop is converted, which
    // keeps the peak memory down.
    opening = Synth(0.0f);
    calm.AppendPcm(clip.samples);
    return clip;
}

// The story theme in F major at 84 bpm, 24 bars (69 s): the music box over soft pads (A), a second
// tune that climbs over new chords (B), the first tune with a bell above it (A'), and a sparse
// closing section (C).
PcmClip StoryMusic(bool packed) {
    const float bpm = 84.0f;
    const float beat = 60.0f / bpm;
    const int bars = 24;
    // 24 bars of 4 beats at 0.714 s make about 69 s. Each section has 6 bars, so they begin at
    // beats 0, 24, 48 and 72.
    Synth s(4.0f * bars * beat, true);
    // Some of these chords do not have their root first: {52, 55, 60} is C major with its third at
    // the bottom. The bass follows the first entry, so it moves in small steps here: 41, 40, 38,
    // 38, 41, 36.
    const std::vector<Chord> a = {{53, 57, 60}, {52, 55, 60}, {50, 53, 57}, {50, 53, 58}, {53, 57, 60}, {48, 52, 55}};
    const std::vector<Chord> b = {{46, 50, 53}, {48, 52, 55}, {45, 48, 52}, {50, 53, 57}, {43, 46, 50}, {48, 52, 55}};
    const std::vector<Chord> c = {{50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55}, {43, 46, 50}, {48, 52, 55}};
    std::vector<Chord> pads = a;
    pads.insert(pads.end(), b.begin(), b.end());
    pads.insert(pads.end(), a.begin(), a.end());
    pads.insert(pads.end(), c.begin(), c.end());
    Chords(s, {.wave = Wave::Triangle, .gain = 0.09f, .filter = FilterKind::LowPass, .cutoff = 1100.0f,
               .envelope = {.attack = 0.45f, .decay = 0.5f, .sustain = 0.8f, .release = 0.7f, .curved = false}},
           pads, 4.0f, bpm, 0.95f);
    std::vector<Note> bass;
    for (std::size_t bar = 0; bar < pads.size(); ++bar) {
        // In the second section the bass changes every two beats, from the octave below the first
        // key to the fifth above that: 46 gives 34 and then 41. Elsewhere one note lasts the bar.
        const bool moving = bar >= 6 && bar < 12;
        if (moving) bass.insert(bass.end(), {{pads[bar][0] - 12, 2.0f}, {pads[bar][0] - 5, 2.0f}});
        else bass.push_back({pads[bar][0] - 12, 4.0f});
    }
    s.Sequence({.wave = Wave::Sine, .gain = 0.28f,
                .envelope = {.attack = 0.08f, .decay = 1.0f, .sustain = 0.6f, .release = 0.6f}},
               bass, bpm, 0.0f, 0.9f);
    const std::vector<Note> tune = {
        {81, 1}, {84, 1}, {81, 1}, {77, 1},          // F
        {79, 1.5f}, {76, 0.5f}, {72, 2},             // C
        {77, 1}, {81, 1}, {74, 1}, {77, 1},          // Dm
        {74, 1.5f}, {77, 0.5f}, {82, 2},             // Bb
        {81, 1}, {79, 0.5f}, {77, 0.5f}, {72, 1}, {77, 1}, // F
        {76, 1}, {79, 1}, {72, 2},                   // C
    };
    // The level stays full with no decay and the release is long. Played with a legato of only
    // 0.1, each note is a brief strike followed by its ring, as on a real music box.
    const Tone musicBox = {.wave = Wave::Sine, .gain = 0.3f, .pan = 0.15f,
                           .envelope = {.attack = 0.002f, .decay = 0.0f, .sustain = 1.0f, .release = 0.9f}};
    const Tone shimmer = {.wave = Wave::Sine, .gain = 0.06f, .pan = 0.15f, .envelope = Struck(0.3f, 0.002f)};
    s.Sequence(musicBox, tune, bpm, 0.0f, 0.1f);
    // An octave and a fifth above the tune, close to its third harmonic, and quiet enough to color
    // the tone without being heard as a separate voice.
    s.Sequence(shimmer, Transposed(tune, 19), bpm, 0.0f, 0.1f);
    s.Sequence(musicBox, tune, bpm, 48.0f, 0.1f);
    s.Sequence({.wave = Wave::Triangle, .gain = 0.1f, .pan = -0.3f, .envelope = Struck(1.2f, 0.004f)},
               Transposed(tune, 12), bpm, 48.0f, 0.1f);
    // Tonic 65 gives F major. The sixth bar uses the second rhythm, so the tune ends on a two-beat
    // note, a C taken from the chord {48, 52, 55}.
    const std::vector<Note> climb = Improvise(b, {{1, 1, 1, 1}, {1.5f, 0.5f, 2}, {1, 1, 2}, {2, 1, 1}}, 69, 86, 65, 503);
    s.Sequence({.wave = Wave::Triangle, .gain = 0.24f, .pan = -0.1f, .vibratoRate = 4.5f, .vibratoDepth = 0.005f,
                .envelope = {.attack = 0.03f, .decay = 0.4f, .sustain = 0.5f, .release = 0.5f}},
               climb, bpm, 24.0f, 0.85f);
    // Six bars take the four rhythms and then the first two again, so the closing bar is one held
    // C over the C chord, which leads back to the F chord at the start.
    const std::vector<Note> closing = Improvise(c, {{2, 2}, {4}, {3, 1}, {-2, 2}}, 69, 84, 65, 509);
    s.Sequence(musicBox, closing, bpm, 72.0f, 0.1f);
    s.Sequence(shimmer, Transposed(closing, 12), bpm, 72.0f, 0.1f);
    s.Echo(beat * 0.5f, 0.4f, 0.25f);
    return FinishTheme(s, packed);
}

// ----- effects

PcmClip ButtonClickSound() {
    Synth s(0.09f);
    // A fast fall in pitch makes the click, the 340 Hz tone gives it some body, and 2 ms of noise
    // sharpens its front. Each layer has died away within the 90 ms of the clip.
    s.Add({.wave = Wave::Sine, .length = 0.008f, .frequency = 1500.0f, .frequencyEnd = 900.0f, .gain = 0.6f,
           .envelope = Struck(0.04f, 0.001f)});
    s.Add({.wave = Wave::Sine, .length = 0.01f, .frequency = 340.0f, .gain = 0.3f, .envelope = Struck(0.03f, 0.002f)});
    s.Add({.wave = Wave::Noise, .length = 0.002f, .gain = 0.25f, .filter = FilterKind::BandPass, .cutoff = 4000.0f,
           .q = 1.0f, .envelope = Struck(0.006f, 0.0005f), .seed = 17});
    return Finish(s);
}

// A rising C major arpeggio, one note each 90 ms, moving from left to right. The last note starts
// at 0.27 s and ends by about 1.02 s (0.3 s held, 0.45 s release), which leaves the end of the
// clip to the echo.
PcmClip SuccessSound() {
    Synth s(1.15f);
    const int keys[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const float f = Synth::KeyToFrequency(keys[i]);
        const float at = 0.09f * i;
        const Envelope env = {.attack = 0.004f, .decay = 0.12f, .sustain = 0.6f, .release = last ? 0.45f : 0.12f};
        s.Add({.wave = Wave::Triangle, .start = at, .length = last ? 0.3f : 0.08f, .frequency = f, .gain = 0.45f,
               .pan = -0.3f + 0.2f * i, .envelope = env});
        // A quiet octave above each note adds brightness; the vibrato is given to the held last
        // note only, as the short ones are over too soon for it.
        s.Add({.wave = Wave::Sine, .start = at, .length = last ? 0.3f : 0.08f, .frequency = f * 2.0f, .gain = 0.15f,
               .pan = -0.3f + 0.2f * i, .vibratoRate = 6.0f, .vibratoDepth = last ? 0.004f : 0.0f, .envelope = env});
    }
    s.Echo(0.12f, 0.3f, 0.25f);
    return Finish(s);
}

// A sad trombone-like fall of four notes, the last one sagging with a wobble.
PcmClip GameOverSound() {
    Synth s(1.4f);
    // Each note is a semitone below the one before. The first three slip by 1.5% while they sound;
    // the last falls to 0.84 of its pitch, about three semitones.
    const int keys[4] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const float f = Synth::KeyToFrequency(keys[i]);
        const Tone voice = {.wave = Wave::Saw, .start = 0.28f * i, .length = last ? 0.38f : 0.2f, .frequency = f,
                            .frequencyEnd = last ? f * 0.84f : f * 0.985f, .gain = 0.35f, .vibratoRate = 5.5f,
                            .vibratoDepth = last ? 0.015f : 0.0f, .filter = FilterKind::BandPass, .cutoff = 1400.0f,
                            .cutoffEnd = 900.0f, .q = 0.8f,
                            .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.7f, .release = last ? 0.2f : 0.06f}};
        s.Add(voice);
        // The same note again as an unfiltered triangle, to put back the low end that the
        // band-pass takes from the saw. Copying the tone keeps time, pitch slide and wobble in
        // step between the two.
        Tone under = voice;
        under.wave = Wave::Triangle;
        under.filter = FilterKind::None;
        under.gain = 0.12f;
        s.Add(under);
    }
    return Finish(s);
}

// A rising and falling wail, two per loop; the pitch stays locked to the loop so it wraps cleanly.
PcmClip SirenSound() {
    const float length = 2.4f;
    Synth s(length, true);
    // No attack and no release: the tone is at full level at both ends, since a fade would leave a
    // gap at the seam.
    const Envelope steady = {.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.0f, .curved = false};
    // A vibrato rate of 2 / length fits exactly two sweeps into the loop. The base pitches fit
    // too: 700 * 2.4 = 1680 and 1400 * 2.4 = 3360 whole cycles. Changing the length or a pitch
    // needs these to stay whole.
    s.Add({.wave = Wave::Saw, .length = length, .frequency = 700.0f, .gain = 0.4f, .vibratoRate = 2.0f / length,
           .vibratoDepth = 0.28f, .envelope = steady});
    s.Add({.wave = Wave::Sine, .length = length, .frequency = 1400.0f, .gain = 0.25f, .vibratoRate = 2.0f / length,
           .vibratoDepth = 0.28f, .envelope = steady});
    s.LowPass(2400.0f); // over the whole loop, so the filter's memory wraps with it
    // Finish does not fade loops, so the first sample could be far from zero; the rotation deals
    // with that. It is done on the finished samples, after filtering and mastering.
    return StartQuietly(Finish(s, -1.0f));
}

// The red tile striking the metal button: a bright clack with the ring of a small steel plate.
PcmClip SwitchCollideSound() {
    Synth s(0.45f);
    s.Add({.wave = Wave::Sine, .length = 0.02f, .frequency = 320.0f, .frequencyEnd = 160.0f, .gain = 0.25f,
           .envelope = Struck(0.06f)});
    // These frequencies are not multiples of one another, which is what makes the ring sound like
    // metal. Higher ones die sooner: the releases run 0.3, 0.25, 0.2 and 0.15 s.
    const float ring[4] = {1870.0f, 2790.0f, 4130.0f, 5260.0f};
    const float gains[4] = {0.3f, 0.28f, 0.22f, 0.12f};
    for (int i = 0; i < 4; ++i)
        s.Add({.wave = Wave::Sine, .length = 0.002f, .frequency = ring[i], .gain = gains[i], .pan = i % 2 ? 0.15f : -0.15f,
               .envelope = Struck(0.3f - 0.05f * i, 0.0005f)});
    s.Add({.wave = Wave::Noise, .length = 0.006f, .gain = 0.6f, .filter = FilterKind::BandPass, .cutoff = 3200.0f,
           .q = 1.5f, .envelope = Struck(0.025f, 0.0005f), .seed = 23});
    // A second, smaller contact 50 ms after the first, like the tile bouncing against the button.
    s.Add({.wave = Wave::Noise, .start = 0.05f, .length = 0.004f, .gain = 0.3f, .filter = FilterKind::BandPass,
           .cutoff = 4500.0f, .q = 3.0f, .envelope = Struck(0.03f, 0.0005f), .seed = 19});
    return Finish(s);
}

// A short, hard clack: a main tone at 820 Hz, another at half that pitch for weight, a brief
// inharmonic one at 2263 Hz for hardness, and 3 ms of noise for the contact itself. None of them
// rings past about 85 ms, so quick repeats stay distinct.
PcmClip TileCollideSound() {
    Synth s(0.2f);
    s.Add({.wave = Wave::Sine, .length = 0.004f, .frequency = 820.0f, .frequencyEnd = 790.0f, .gain = 0.7f,
           .envelope = Struck(0.08f, 0.0005f)});
    s.Add({.wave = Wave::Sine, .length = 0.003f, .frequency = 2263.0f, .gain = 0.25f, .envelope = Struck(0.035f, 0.0005f)});
    s.Add({.wave = Wave::Triangle, .length = 0.004f, .frequency = 410.0f, .gain = 0.3f, .envelope = Struck(0.06f)});
    s.Add({.wave = Wave::Noise, .length = 0.003f, .gain = 0.3f, .filter = FilterKind::BandPass, .cutoff = 1800.0f,
           .q = 2.0f, .envelope = Struck(0.01f, 0.0005f), .seed = 29});
    return Finish(s);
}

// Two footsteps of a work shoe on a lab floor, heel then sole each, with a little scuff, so the
// clip can also be repeated while someone walks.
PcmClip WalkingSound() {
    Synth s(0.8f);
    for (int step = 0; step < 2; ++step) {
        // Steps fall at 0.02 and 0.42 s in a clip of 0.8 s. When the clip repeats, the next one is
        // at 0.82 s, so the gap stays 0.4 s across the seam. Changing the clip length or the
        // spacing alone would make the walk limp.
        const float at = 0.02f + 0.4f * step;
        const float pan = step ? 0.15f : -0.15f;
        s.Add({.wave = Wave::Noise, .start = at, .length = 0.012f, .gain = 0.9f, .pan = pan,
               .filter = FilterKind::BandPass, .cutoff = 1100.0f - 80.0f * step, .q = 1.4f,
               .envelope = Struck(0.05f, 0.001f), .seed = 31u + step});
        s.Add({.wave = Wave::Sine, .start = at, .length = 0.01f, .frequency = 160.0f - 10.0f * step, .frequencyEnd = 90.0f,
               .gain = 0.2f, .pan = pan, .envelope = Struck(0.05f, 0.002f)});
        s.Add({.wave = Wave::Noise, .start = at + 0.06f, .length = 0.02f, .gain = 0.45f, .pan = pan,
               .filter = FilterKind::BandPass, .cutoff = 1800.0f, .q = 1.2f, .envelope = Struck(0.05f, 0.004f),
               .seed = 37u + step});
        s.Add({.wave = Wave::Noise, .start = at + 0.07f, .length = 0.05f, .gain = 0.04f, .pan = pan,
               .filter = FilterKind::HighPass, .cutoff = 4000.0f,
               .envelope = {.attack = 0.01f, .decay = 0.0f, .sustain = 1.0f, .release = 0.04f}, .seed = 43u + step});
    }
    return Finish(s, -1.0f);
}

// "Oh no": a buzzing voice shaped by the resonances of an "o", the second syllable falling away.
PcmClip OhNoSound() {
    Synth s(1.0f);
    // Each entry begins with the frequency of a resonance. The voice is the same saw wave
    // throughout; the change of resonances is what turns an "o" into an "n".
    const std::vector<Formant> o = {{450.0f, 6.0f, 1.0f}, {800.0f, 8.0f, 0.6f}, {2830.0f, 10.0f, 0.08f}};
    const std::vector<Formant> n = {{250.0f, 5.0f, 1.0f}, {2200.0f, 10.0f, 0.05f}};
    s.Add({.wave = Wave::Saw, .start = 0.02f, .length = 0.28f, .frequency = 300.0f, .frequencyEnd = 250.0f,
           .gain = 1.0f, .vibratoRate = 5.5f, .vibratoDepth = 0.02f, .formants = o,
           .envelope = {.attack = 0.03f, .decay = 0.1f, .sustain = 0.8f, .release = 0.08f}});
    // The "n" lasts until 0.47 s and the second vowel starts at 0.45 s, so the two overlap and run
    // together as one syllable.
    s.Add({.wave = Wave::Saw, .start = 0.4f, .length = 0.07f, .frequency = 265.0f, .gain = 0.7f, .formants = n,
           .envelope = {.attack = 0.02f, .decay = 0.0f, .sustain = 1.0f, .release = 0.03f}});
    s.Add({.wave = Wave::Saw, .start = 0.45f, .length = 0.38f, .frequency = 260.0f, .frequencyEnd = 165.0f,
           .gain = 1.0f, .vibratoRate = 5.0f, .vibratoDepth = 0.025f, .formants = o,
           .envelope = {.attack = 0.03f, .decay = 0.15f, .sustain = 0.75f, .release = 0.12f}});
    return Finish(s);
}

// An "a-" that draws breath and rises, then a burst of noise for "choo".
PcmClip SneezeSound() {
    Synth s(1.0f);
    const std::vector<Formant> ah = {{800.0f, 5.0f, 1.0f}, {1200.0f, 6.0f, 0.6f}, {2500.0f, 10.0f, 0.1f}};
    const std::vector<Formant> oo = {{300.0f, 6.0f, 1.0f}, {870.0f, 8.0f, 0.4f}, {2240.0f, 10.0f, 0.05f}};
    // Voice and breath noise start and stop together, ending with their release at 0.4 s. The
    // burst waits until 0.45 s, and that short silence makes the sneeze sound sudden.
    s.Add({.wave = Wave::Saw, .length = 0.35f, .frequency = 280.0f, .frequencyEnd = 430.0f, .gain = 0.5f,
           .formants = ah, .envelope = {.attack = 0.08f, .decay = 0.0f, .sustain = 1.0f, .release = 0.05f}});
    s.Add({.wave = Wave::Noise, .length = 0.35f, .gain = 0.15f, .filter = FilterKind::BandPass, .cutoff = 1500.0f,
           .q = 1.0f, .envelope = {.attack = 0.2f, .decay = 0.0f, .sustain = 1.0f, .release = 0.05f}, .seed = 41});
    s.Add({.wave = Wave::Noise, .start = 0.45f, .length = 0.06f, .gain = 1.0f, .filter = FilterKind::BandPass,
           .cutoff = 3500.0f, .q = 1.2f, .envelope = Struck(0.05f, 0.003f), .seed = 43});
    // The filter closes from 5000 to 800 Hz as the noise dies, while the voiced "oo" joins at 0.5
    // s underneath it.
    s.Add({.wave = Wave::Noise, .start = 0.47f, .length = 0.25f, .gain = 0.8f, .filter = FilterKind::LowPass,
           .cutoff = 5000.0f, .cutoffEnd = 800.0f,
           .envelope = {.attack = 0.005f, .decay = 0.15f, .sustain = 0.3f, .release = 0.2f}, .seed = 47});
    s.Add({.wave = Wave::Saw, .start = 0.5f, .length = 0.25f, .frequency = 350.0f, .frequencyEnd = 250.0f,
           .gain = 0.6f, .formants = oo, .envelope = {.attack = 0.02f, .decay = 0.1f, .sustain = 0.6f, .release = 0.15f}});
    return Finish(s);
}

// Noise swells while its band sweeps up from 400 to 2500 Hz, like something rushing closer, and at
// 0.24 s a falling tone and a tick make the impact. The swoosh is still fading at that moment, so
// no gap is heard before the hit.
PcmClip BallSound() {
    Synth s(0.4f);
    s.Add({.wave = Wave::Noise, .length = 0.2f, .gain = 0.7f, .filter = FilterKind::BandPass, .cutoff = 400.0f,
           .cutoffEnd = 2500.0f, .q = 2.0f,
           .envelope = {.attack = 0.15f, .decay = 0.05f, .sustain = 0.5f, .release = 0.08f, .curved = false}, .seed = 53});
    s.Add({.wave = Wave::Sine, .start = 0.24f, .length = 0.015f, .frequency = 900.0f, .frequencyEnd = 300.0f,
           .gain = 0.8f, .envelope = Struck(0.06f)});
    s.Add({.wave = Wave::Noise, .start = 0.24f, .length = 0.002f, .gain = 0.3f, .filter = FilterKind::HighPass,
           .cutoff = 2000.0f, .envelope = Struck(0.01f, 0.0005f), .seed = 59});
    return Finish(s);
}

// The face-mask box landing: a wooden knock, the short ring of its panels over a soft body.
PcmClip BoxHitSound() {
    Synth s(0.32f);
    s.Add({.wave = Wave::Sine, .length = 0.02f, .frequency = 150.0f, .frequencyEnd = 95.0f, .gain = 0.35f,
           .envelope = Struck(0.08f, 0.002f)});
    // Three unrelated resonances stand for the panels. Each sags by 3% and the higher ones stop
    // sooner (0.09, 0.07 and 0.05 s), which keeps the knock wooden instead of ringing.
    const float modes[3] = {520.0f, 870.0f, 1410.0f};
    const float gains[3] = {0.5f, 0.3f, 0.18f};
    for (int i = 0; i < 3; ++i)
        s.Add({.wave = Wave::Sine, .length = 0.003f, .frequency = modes[i], .frequencyEnd = modes[i] * 0.97f,
               .gain = gains[i], .envelope = Struck(0.09f - 0.02f * i, 0.001f)});
    s.Add({.wave = Wave::Noise, .length = 0.008f, .gain = 0.45f, .filter = FilterKind::BandPass, .cutoff = 900.0f,
           .q = 2.0f, .envelope = Struck(0.03f, 0.0008f), .seed = 61});
    return Finish(s);
}

// A cardboard box landing: a dull, papery thump that bounces once.
PcmClip BoxHitSound2() {
    Synth s(0.4f);
    for (int bounce = 0; bounce < 2; ++bounce) {
        const float at = bounce * 0.085f;
        // The second landing comes 85 ms later at half the level, with other noise seeds so that
        // it is not an exact copy.
        const float g = bounce ? 0.5f : 1.0f;
        s.Add({.wave = Wave::Sine, .start = at, .length = 0.015f, .frequency = 230.0f, .frequencyEnd = 150.0f,
               .gain = 0.15f * g, .envelope = Struck(0.05f)});
        s.Add({.wave = Wave::Noise, .start = at, .length = 0.015f, .gain = 0.9f * g, .filter = FilterKind::BandPass,
               .cutoff = 640.0f, .q = 1.8f, .envelope = Struck(0.07f, 0.001f), .seed = 67u + bounce});
        s.Add({.wave = Wave::Noise, .start = at + 0.003f, .length = 0.01f, .gain = 0.2f * g,
               .filter = FilterKind::BandPass, .cutoff = 2200.0f, .q = 1.0f, .envelope = Struck(0.04f), .seed = 71u + bounce});
    }
    return Finish(s);
}

// A thud, then cardboard giving way: a scatter of tearing crackles over a falling rumble.
PcmClip BoxWreckSound() {
    Synth s(0.65f);
    s.Add({.wave = Wave::Sine, .length = 0.03f, .frequency = 160.0f, .frequencyEnd = 70.0f, .gain = 0.35f,
           .envelope = Struck(0.15f, 0.002f)});
    s.Add({.wave = Wave::Noise, .length = 0.3f, .gain = 0.4f, .filter = FilterKind::BandPass, .cutoff = 1200.0f,
           .cutoffEnd = 500.0f, .q = 0.9f, .envelope = {.attack = 0.005f, .decay = 0.2f, .sustain = 0.4f, .release = 0.25f},
           .seed = 73});
    Scatter scatter(79);
    for (int i = 0; i < 24; ++i) {
        // Multiplying two draws crowds the crackles towards the start: the product averages 0.25,
        // where one draw averages 0.5. The 0.01 * i term spreads them out again a little, so some
        // are left for the end.
        const float at = 0.55f * scatter.Next() * scatter.Next() + 0.01f * i;
        // Values inside the braces are evaluated from left to right, so the draws come in a fixed
        // order: length, gain, pan, cutoff, q, release. Moving the random source into another
        // field shifts all the crackles after it.
        s.Add({.wave = Wave::Noise, .start = at, .length = scatter.Range(0.004f, 0.018f), .gain = scatter.Range(0.4f, 0.8f),
               .pan = scatter.Range(-0.5f, 0.5f), .filter = FilterKind::BandPass, .cutoff = scatter.Range(900.0f, 4500.0f),
               .q = scatter.Range(2.0f, 4.0f), .envelope = Struck(scatter.Range(0.02f, 0.05f), 0.0008f),
               .seed = 83u + static_cast<uint32_t>(i)});
    }
    return Finish(s);
}

// A struck metal bar: inharmonic partials, the high ones dying first.
PcmClip MetalHitSound() {
    Synth s(1.2f);
    // The first two partials are only 4.5 Hz apart, so they beat against each other and give the
    // slow shimmer of a real bar. The longest release, 1.05 s, decides the length of the clip.
    const float partials[6] = {523.0f, 527.5f, 1397.0f, 2161.0f, 3043.0f, 4120.0f};
    const float gains[6] = {0.5f, 0.3f, 0.4f, 0.3f, 0.2f, 0.1f};
    const float decays[6] = {1.05f, 1.0f, 0.7f, 0.5f, 0.35f, 0.2f};
    for (int i = 0; i < 6; ++i)
        s.Add({.wave = Wave::Sine, .length = 0.002f, .frequency = partials[i], .gain = gains[i],
               .pan = i % 2 ? 0.2f : -0.2f, .envelope = Struck(decays[i], 0.0008f)});
    s.Add({.wave = Wave::Noise, .length = 0.004f, .gain = 0.4f, .filter = FilterKind::HighPass, .cutoff = 3000.0f,
           .envelope = Struck(0.02f, 0.0005f), .seed = 89});
    return Finish(s);
}

// Two bright noise snips 55 ms apart, the second higher and quieter, suggest blades closing. The
// low falling triangle under them is the rope letting go, and it outlasts both.
PcmClip RopeCutSound() {
    Synth s(0.22f);
    s.Add({.wave = Wave::Noise, .length = 0.006f, .gain = 0.9f, .filter = FilterKind::BandPass, .cutoff = 5500.0f,
           .q = 2.0f, .envelope = Struck(0.02f, 0.0005f), .seed = 97});
    s.Add({.wave = Wave::Noise, .start = 0.055f, .length = 0.005f, .gain = 0.6f, .filter = FilterKind::BandPass,
           .cutoff = 7000.0f, .q = 2.0f, .envelope = Struck(0.018f, 0.0005f), .seed = 101});
    s.Add({.wave = Wave::Sine, .length = 0.002f, .frequency = 3200.0f, .gain = 0.3f, .envelope = Struck(0.015f, 0.0005f)});
    s.Add({.wave = Wave::Triangle, .start = 0.01f, .length = 0.01f, .frequency = 180.0f, .frequencyEnd = 120.0f,
           .gain = 0.2f, .envelope = Struck(0.12f)});
    return Finish(s);
}

// A spring pad: a bright, wobbling boing that rises as it lets go.
PcmClip SpringSound() {
    Synth s(0.7f);
    const Envelope env = {.attack = 0.004f, .decay = 0.3f, .sustain = 0.3f, .release = 0.2f};
    // The three layers start at 180, 360 and 1080 Hz and end at 300, 600 and 1800 Hz, so the ratio
    // 1:2:6 holds all the way. With the same wobble as well, they are heard as a single spring; a
    // change to one layer's pitch or vibrato has to be made to all three.
    s.Add({.wave = Wave::Sine, .length = 0.45f, .frequency = 180.0f, .frequencyEnd = 300.0f, .gain = 0.35f,
           .vibratoRate = 14.0f, .vibratoDepth = 0.18f, .envelope = env});
    s.Add({.wave = Wave::Triangle, .length = 0.45f, .frequency = 360.0f, .frequencyEnd = 600.0f, .gain = 0.5f,
           .vibratoRate = 14.0f, .vibratoDepth = 0.18f, .envelope = env});
    s.Add({.wave = Wave::Sine, .length = 0.35f, .frequency = 1080.0f, .frequencyEnd = 1800.0f, .gain = 0.12f,
           .vibratoRate = 14.0f, .vibratoDepth = 0.18f, .envelope = env});
    return Finish(s, -1.0f);
}

// The lift's two-note chime over the hum of its motor.
PcmClip ElevatorSound() {
    Synth s(1.45f);
    // One bell note from three harmonics, the higher ones quieter and shorter. It adds straight
    // into the Synth it holds by reference, so it is only usable inside this function.
    auto bell = [&s](float at, float f, float pan) {
        s.Add({.wave = Wave::Sine, .start = at, .length = 0.003f, .frequency = f, .gain = 0.5f, .pan = pan,
               .envelope = Struck(0.9f, 0.002f)});
        s.Add({.wave = Wave::Sine, .start = at, .length = 0.003f, .frequency = f * 2.0f, .gain = 0.15f, .pan = pan,
               .envelope = Struck(0.5f, 0.002f)});
        s.Add({.wave = Wave::Sine, .start = at, .length = 0.003f, .frequency = f * 3.0f, .gain = 0.05f, .pan = pan,
               .envelope = Struck(0.25f, 0.002f)});
    };
    // The chime falls by a major third, from key 76 to 72. The second bell starts at 0.5 s and
    // rings for 0.9 s, just inside the clip.
    bell(0.05f, Synth::KeyToFrequency(76), -0.15f);
    bell(0.5f, Synth::KeyToFrequency(72), 0.15f);
    const Envelope swell = {.attack = 0.2f, .decay = 0.0f, .sustain = 1.0f, .release = 0.3f, .curved = false};
    s.Add({.wave = Wave::Saw, .length = 1.0f, .frequency = 100.0f, .gain = 0.15f, .tremoloRate = 3.0f,
           .tremoloDepth = 0.2f, .filter = FilterKind::LowPass, .cutoff = 300.0f, .envelope = swell});
    s.Add({.wave = Wave::Sine, .length = 1.0f, .frequency = 50.0f, .gain = 0.12f, .envelope = swell});
    return Finish(s);
}

// A metal door groaning on its hinge: a rough, stick-slip buzz through the resonances of the panel.
void Creak(Synth& s, float at, float length, float from, float to, float gain, uint32_t rate) {
    // These resonances stay fixed while the pitch of the saw slides, so the door seems to keep its
    // size however the hinge moans. The rate sets how fast the loudness stutters; creaks that
    // overlap are given different rates so they do not pulse as one.
    const std::vector<Formant> panel = {{900.0f, 3.0f, 1.0f}, {1800.0f, 5.0f, 0.5f}, {3100.0f, 8.0f, 0.2f}};
    s.Add({.wave = Wave::Saw, .start = at, .length = length, .frequency = from, .frequencyEnd = to, .gain = gain,
           .vibratoRate = 23.0f, .vibratoDepth = 0.08f, .tremoloRate = static_cast<float>(rate), .tremoloDepth = 0.6f,
           .formants = panel, .envelope = {.attack = 0.05f, .decay = 0.1f, .sustain = 0.8f, .release = 0.12f, .curved = false}});
}

// A latch or loose metal part: a tight noise tick with a 2400 Hz ping at 40% of its gain. The
// noise seed is fixed, so one clink differs from another only in time and level.
void Clink(Synth& s, float at, float gain) {
    s.Add({.wave = Wave::Noise, .start = at, .length = 0.005f, .gain = gain, .filter = FilterKind::BandPass,
           .cutoff = 3000.0f, .q = 4.0f, .envelope = Struck(0.03f, 0.0005f), .seed = 103});
    s.Add({.wave = Wave::Sine, .start = at, .length = 0.003f, .frequency = 2400.0f, .gain = gain * 0.4f,
           .envelope = Struck(0.06f)});
}

// The latch clicks first, then one creak rises from 180 to 260 Hz. A second, quieter one starts at
// 0.3 s, while the first is still going, and falls slightly to roughen it.
PcmClip LockerOpenSound() {
    Synth s(0.85f);
    Clink(s, 0.0f, 0.5f);
    Creak(s, 0.08f, 0.55f, 180.0f, 260.0f, 0.6f, 31);
    Creak(s, 0.3f, 0.3f, 310.0f, 280.0f, 0.3f, 27);
    return Finish(s);
}

// A short falling creak runs into the slam at 0.3 s, its release just reaching it. The thud, noise
// and rattle all hang on that one time, so the slam can be moved by changing a single value.
PcmClip LockerCloseSound() {
    Synth s(0.8f);
    Creak(s, 0.0f, 0.2f, 260.0f, 190.0f, 1.6f, 29);
    const float slam = 0.3f;
    s.Add({.wave = Wave::Sine, .start = slam, .length = 0.02f, .frequency = 120.0f, .frequencyEnd = 70.0f, .gain = 0.4f,
           .envelope = Struck(0.18f, 0.001f)});
    s.Add({.wave = Wave::Noise, .start = slam, .length = 0.03f, .gain = 0.8f, .filter = FilterKind::LowPass,
           .cutoff = 4500.0f, .cutoffEnd = 900.0f, .envelope = Struck(0.12f, 0.001f), .seed = 107});
    const float rattle[3] = {610.0f, 1530.0f, 2490.0f};
    // The panel goes on ringing after the slam, with releases of 0.4, 0.3 and 0.2 s, the higher
    // modes quieter and shorter. The clink 20 ms later is the latch dropping in.
    for (int i = 0; i < 3; ++i)
        s.Add({.wave = Wave::Sine, .start = slam, .length = 0.002f, .frequency = rattle[i], .gain = 0.35f - 0.08f * i,
               .envelope = Struck(0.4f - 0.1f * i)});
    Clink(s, slam + 0.02f, 0.35f);
    return Finish(s);
}

// A lab blowing up: a deep boom, a wide roar of the blast that darkens as it dies, and debris
// clattering down around it.
PcmClip ExplosionSound() {
    Synth s(1.45f);
    // The blast is mostly release: 0.25 s held, then a full second dying away while the filter
    // closes from 7000 to 900 Hz.
    s.Add({.wave = Wave::Noise, .length = 0.25f, .gain = 0.9f, .filter = FilterKind::LowPass, .cutoff = 7000.0f,
           .cutoffEnd = 900.0f, .q = 0.7f, .envelope = {.attack = 0.003f, .decay = 0.25f, .sustain = 0.5f, .release = 1.0f},
           .seed = 109});
    s.Add({.wave = Wave::Noise, .length = 0.3f, .gain = 0.8f, .filter = FilterKind::BandPass, .cutoff = 1100.0f,
           .cutoffEnd = 600.0f, .q = 0.8f, .envelope = {.attack = 0.01f, .decay = 0.3f, .sustain = 0.5f, .release = 0.8f},
           .seed = 113});
    s.Add({.wave = Wave::Sine, .length = 0.12f, .frequency = 80.0f, .frequencyEnd = 40.0f, .gain = 0.3f,
           .envelope = Struck(0.7f, 0.003f)});
    Scatter scatter(113);
    for (int i = 0; i < 24; ++i)
        s.Add({.wave = Wave::Noise, .start = scatter.Range(0.05f, 1.0f) * scatter.Range(0.3f, 1.0f), .length = 0.006f,
               .gain = scatter.Range(0.15f, 0.35f), .pan = scatter.Range(-0.7f, 0.7f), .filter = FilterKind::BandPass,
               .cutoff = scatter.Range(1500.0f, 6000.0f), .q = 3.0f, .envelope = Struck(scatter.Range(0.02f, 0.06f)),
               .seed = 127u + static_cast<uint32_t>(i)});
    // A little above the common level, with a 150 ms fade at the end in place of the usual 15 ms,
    // so that the long tail sinks away instead of being cut.
    return Finish(s, 1.2f, 0.15f);
}

// A quick chirp upwards, a wobbling sine doubled by a square wave whose filter opens with it from
// 400 to 2000 Hz, and then a small falling pop at 0.15 s that closes the gesture.
PcmClip VirusAppearSound() {
    Synth s(0.3f);
    s.Add({.wave = Wave::Sine, .length = 0.12f, .frequency = 180.0f, .frequencyEnd = 750.0f, .gain = 0.7f,
           .vibratoRate = 28.0f, .vibratoDepth = 0.12f,
           .envelope = {.attack = 0.005f, .decay = 0.05f, .sustain = 0.7f, .release = 0.1f}});
    s.Add({.wave = Wave::Square, .length = 0.12f, .frequency = 200.0f, .frequencyEnd = 800.0f, .gain = 0.4f,
           .filter = FilterKind::LowPass, .cutoff = 400.0f, .cutoffEnd = 2000.0f, .q = 5.0f,
           .envelope = {.attack = 0.005f, .decay = 0.05f, .sustain = 0.7f, .release = 0.1f}});
    s.Add({.wave = Wave::Sine, .start = 0.15f, .length = 0.01f, .frequency = 900.0f, .frequencyEnd = 500.0f,
           .gain = 0.3f, .envelope = Struck(0.06f)});
    return Finish(s);
}

// Bubbles rising through green goo, scattered over a loop they wrap around, over a low murmur.
PcmClip VirusSoundLoop() {
    const float length = 2.0f;
    Synth s(length, true);
    Scatter scatter(131);
    // Each bubble rises to 1.8 times its starting pitch while it sounds. Starts are drawn over the
    // whole loop, up to its very end, so the sound does not thin out near the seam.
    for (int i = 0; i < 22; ++i) {
        const float f = scatter.Range(250.0f, 700.0f);
        s.Add({.wave = Wave::Sine, .start = scatter.Range(0.0f, length), .length = scatter.Range(0.03f, 0.06f),
               .frequency = f, .frequencyEnd = f * 1.8f, .gain = scatter.Range(0.3f, 0.6f),
               .pan = scatter.Range(-0.6f, 0.6f),
               .envelope = {.attack = 0.003f, .decay = 0.02f, .sustain = 0.4f, .release = 0.04f}});
    }
    // Held for the whole loop with equal linear fades: its tail cross-fades into its own start.
    s.Add({.wave = Wave::Noise, .length = length, .gain = 0.15f, .filter = FilterKind::LowPass, .cutoff = 300.0f,
           .envelope = {.attack = 0.25f, .decay = 0.0f, .sustain = 1.0f, .release = 0.25f, .curved = false}, .seed = 137});
    return Finish(s);
}

// A forklift's motor humming up and down with its warning beeper.
PcmClip ForkLiftingSound() {
    Synth s(1.45f);
    const Envelope swell = {.attack = 0.15f, .decay = 0.0f, .sustain = 1.0f, .release = 0.2f, .curved = false};
    // The square wave below runs from 124 to 140 Hz, exactly double this one, so the two stay an
    // octave apart as the motor speeds up.
    s.Add({.wave = Wave::Saw, .length = 1.2f, .frequency = 62.0f, .frequencyEnd = 70.0f, .gain = 0.5f,
           .tremoloRate = 9.0f, .tremoloDepth = 0.3f, .filter = FilterKind::LowPass, .cutoff = 500.0f, .q = 1.2f,
           .envelope = swell});
    s.Add({.wave = Wave::Square, .length = 1.2f, .frequency = 124.0f, .frequencyEnd = 140.0f, .gain = 0.2f,
           .duty = 0.3f, .filter = FilterKind::LowPass, .cutoff = 350.0f, .envelope = swell});
    s.Add({.wave = Wave::Sine, .length = 1.1f, .frequency = 420.0f, .frequencyEnd = 520.0f, .gain = 0.08f,
           .envelope = swell});
    // Beeps start at 0.1, 0.6 and 1.1 s; the last is over by about 1.34 s, inside the clip.
    for (int i = 0; i < 3; ++i)
        s.Add({.wave = Wave::Square, .start = 0.1f + 0.5f * i, .length = 0.22f, .frequency = 1050.0f, .gain = 0.25f,
               .filter = FilterKind::LowPass, .cutoff = 3000.0f,
               .envelope = {.attack = 0.005f, .decay = 0.0f, .sustain = 1.0f, .release = 0.02f}});
    return Finish(s);
}

using ThemeRecipe = PcmClip (*)(bool packed);
using Recipe = PcmClip (*)();

// Themes have a table of their own because their recipes take the packed flag. The table is built
// on first use and then kept. A theme added here must also be added to IsMusic, which lists the
// names by hand.
const std::vector<std::pair<std::string, ThemeRecipe>>& ThemeRecipes() {
    static const std::vector<std::pair<std::string, ThemeRecipe>> recipes = {
        {"GameMusic", GameMusic},
        {"LevelMusic1", LevelMusic1},
        {"LevelMusic2", LevelMusic2},
        {"StoryMusic", StoryMusic},
    };
    return recipes;
}

// An effect can be found by name only if it is listed here. One that loops also needs its name in
// IsSeamlessLoop, since nothing in the table tells the two kinds apart.
const std::vector<std::pair<std::string, Recipe>>& Recipes() {
    static const std::vector<std::pair<std::string, Recipe>> recipes = {
        {"ButtonClickSound", ButtonClickSound},
        {"SuccessSound", SuccessSound},
        {"GameOverSound", GameOverSound},
        {"SirenSound", SirenSound},
        {"SwitchCollideSound", SwitchCollideSound},
        {"TileCollideSound", TileCollideSound},
        {"WalkingSound", WalkingSound},
        {"OhNoSound", OhNoSound},
        {"SneezeSound", SneezeSound},
        {"BallSound", BallSound},
        {"BoxHitSound", BoxHitSound},
        {"BoxHitSound2", BoxHitSound2},
        {"BoxWreckSound", BoxWreckSound},
        {"MetalHitSound", MetalHitSound},
        {"RopeCutSound", RopeCutSound},
        {"SpringSound", SpringSound},
        {"ElevatorSound", ElevatorSound},
        {"LockerOpenSound", LockerOpenSound},
        {"LockerCloseSound", LockerCloseSound},
        {"ExplosionSound", ExplosionSound},
        {"VirusAppearSound", VirusAppearSound},
        {"VirusSoundLoop", VirusSoundLoop},
        {"ForkLiftingSound", ForkLiftingSound},
    };
    return recipes;
}

} // namespace

const std::vector<std::string>& SoundRecipes::Names() {
    // Collected once from both tables, themes first, so the list cannot drift away from what
    // Render can find. The returned reference stays valid for the life of the program.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& [name, recipe] : ThemeRecipes()) list.push_back(name);
        for (const auto& [name, recipe] : Recipes()) list.push_back(name);
        return list;
    }();
    return names;
}

// An exact, case-sensitive match by linear search.
bool SoundRecipes::Has(const std::string& name) {
    const auto& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool SoundRecipes::IsMusic(const std::string& name) {
    return name == "GameMusic" || name == "LevelMusic1" || name == "LevelMusic2" || name == "StoryMusic";
}

// LevelMusic2 counts as a loop although its opening plays once; the loop start stored in its clip
// is what skips the opening on later passes.
bool SoundRecipes::IsSeamlessLoop(const std::string& name) {
    return IsMusic(name) || name == "SirenSound" || name == "VirusSoundLoop";
}

// Nothing is kept between calls: each one synthesizes the sound again, so a caller that needs it
// often should hold on to the clip.
PcmClip SoundRecipes::Render(const std::string& name, bool packed) {
    for (const auto& [recipeName, recipe] : ThemeRecipes())
        if (recipeName == name) return recipe(packed);
    for (const auto& [recipeName, recipe] : Recipes())
        if (recipeName == name) {
            PcmClip clip = recipe();
            if (!packed) return clip;
            // Effects are short, so making them plain first and packing them whole costs little.
            // The packed copy has to be complete before the samples are dropped below.
            clip.packed.Append(clip.samples.data(), clip.Frames());
            clip.packed.Finish();
            // Swapping with an empty vector releases the memory, which clear() alone would leave
            // reserved. Afterwards the clip carries its sound in packed form only.
            std::vector<int16_t>().swap(clip.samples);
            return clip;
        }
    // An unknown name gives an empty clip and no error; Has tells beforehand whether a name is
    // known.
    return {};
}

} // namespace mz
