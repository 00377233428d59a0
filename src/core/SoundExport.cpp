/*
 * Turns the sound catalogue into WAV files. WriteAll walks the entries, and AsPlayed gives each
 * one its samples: rendered, resampled for pitch, then scaled by volume. One sound failing does
 * not stop the others; it is reported and counted, and the count decides the return value.
 */
#include "core/SoundExport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/audio/SoundRecipes.h"
#include "platform/storage/AssetFolder.h"

namespace mz {
namespace {

// The mixer's way of changing pitch: read the clip faster or slower, interpolating linearly.
PcmClip Repitched(const PcmClip& clip, float pitch) {
    // Written as !(pitch > 0) so that NaN is caught along with zero and negatives; such a clip
    // comes back unchanged.
    if (!(pitch > 0.0f) || std::abs(pitch - 1.0f) < 1e-4f || clip.Empty()) return clip;
    const std::size_t frames = clip.Frames();
    const auto channels = static_cast<std::size_t>(clip.channels);
    // The length shrinks as the pitch rises: 1000 frames at pitch 2 become 500. The lower bound
    // keeps one frame of a very short clip.
    const auto outFrames = static_cast<std::size_t>(std::max(1.0, std::floor(static_cast<double>(frames) / pitch)));
    PcmClip out = clip;
    out.samples.assign(outFrames * channels, 0);
    out.loopStart = static_cast<std::size_t>(std::lround(static_cast<double>(clip.loopStart) / pitch));
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * pitch;
        const std::size_t a = std::min(static_cast<std::size_t>(position), frames - 1);
        // The frame after the last one is frame 0, so `b` stays inside the clip. At pitch 1.5,
        // output frame 1 reads position 1.5, halfway between frames 1 and 2.
        const std::size_t b = (a + 1) % frames;
        const double fraction = position - static_cast<double>(a);
        for (std::size_t c = 0; c < channels; ++c) {
            const double va = clip.samples[a * channels + c], vb = clip.samples[b * channels + c];
            out.samples[i * channels + c] = static_cast<int16_t>(std::lround(va + (vb - va) * fraction));
        }
    }
    return out;
}

} // namespace

PcmClip SoundExport::AsPlayed(const Sound& entry, const Renderer& render) {
    PcmClip clip = Repitched(render ? render(entry.name) : SoundRecipes::Render(entry.name), entry.pitch);
    const float volume = std::clamp(entry.volume, 0.0f, 1.0f);
    // With the volume held to at most 1, a scaled sample still fits in 16 bits: 10000 at 0.56
    // becomes 5600.
    for (int16_t& s : clip.samples) s = static_cast<int16_t>(std::lround(static_cast<float>(s) * volume));
    return clip;
}

int SoundExport::WriteAll(const std::string& folder, std::ostream& report, const Renderer& render) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The folder is tested itself, because create_directories also returns false when the folder
    // already exists.
    if (!std::filesystem::is_directory(folder, ec)) {
        report << "cannot create the folder " << folder << "\n";
        return 1;
    }
    const std::filesystem::path recordings = std::filesystem::path(AssetFolder::Root()) / "audio";
    int failures = 0;
    for (const Sound& entry : DefaultSoundCatalogue()) {
        const PcmClip clip = AsPlayed(entry, render);
        const std::filesystem::path file = std::filesystem::path(folder) / (entry.name + ".wav");
        if (clip.Empty()) {
            report << entry.name << ": no built-in sound\n";
            ++failures;
            continue;
        }
        const std::vector<uint8_t> bytes = clip.EncodeWav();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing before the check flushes the buffered bytes, so a failed open, write or flush
        // all show in the stream's state.
        out.close();
        if (!out) {
            report << file.string() << ": could not be written\n";
            ++failures;
            continue;
        }
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f s", clip.Seconds());
        report << file.string() << "  " << seconds;
        // The .ogg is looked for first and the search ends at the first hit, so at most one
        // recording is named.
        for (const char* extension : {".ogg", ".wav"}) {
            const std::filesystem::path recording = recordings / (entry.name + extension);
            if (std::filesystem::is_regular_file(recording, ec)) {
                report << "  (the game plays the recording " << recording.string() << " instead)";
                break;
            }
        }
        report << "\n";
    }
    return failures == 0 ? 0 : 1;
}

} // namespace mz
