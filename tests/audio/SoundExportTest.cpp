// mizzara --export-sounds DIR: the 27 built-in sounds as the game plays them, one WAV file each.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "EngineFixture.h"
#include "RenderedSounds.h"
#include "app/CommandLine.h"
#include "core/SoundExport.h"

namespace mz {
namespace {

// A file that cannot be opened gives an empty vector, not an error, so check the size before
// indexing the result.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian, with no bounds check: at + 3 must lie inside b. Bytes 44 AC 00 00 (hex) give
// 0xAC44 = 44100. The top byte is widened to unsigned before its shift, since 0x80 or more would
// reach the sign bit of an int.
uint32_t U32(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

TEST(SoundExport, TheFlagTakesAFolder) {
    const auto parsed = ParseCommandLine({"--export-sounds", "/tmp/sounds"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->action, CommandLine::Action::ExportSounds);
    EXPECT_EQ(parsed.options->exportDir, "/tmp/sounds");
    EXPECT_EQ(ParseCommandLine({"--export-sounds"}).error, "--export-sounds needs a folder");
    // A valid folder is not enough when a second action is asked for as well: no options come
    // back.
    EXPECT_FALSE(ParseCommandLine({"--export-sounds", "x", "--list-scenes"}).options);
}

TEST(SoundExport, WritesEverySoundAsTheGamePlaysIt) {
    test::TempDir temp;
    // Two levels deep, so the export has to create the parent folder too.
    const std::filesystem::path folder = temp.Path() / "new" / "sounds";
    std::ostringstream report;
    // The clips the other suites rendered already: the synthesiser's own output.
    const auto rendered = [](const std::string& name) { return test::Rendered(name); };
    ASSERT_EQ(SoundExport::WriteAll(folder.string(), report, rendered), 0) << report.str();
    int lines = 0;
    for (char c : report.str()) lines += c == '\n';
    EXPECT_EQ(lines, 27);

    for (const Sound& entry : DefaultSoundCatalogue()) {
        SCOPED_TRACE(entry.name);
        const std::vector<uint8_t> wav = ReadFile(folder / (entry.name + ".wav"));
        // ASSERT, because the fixed header offsets below would index past the end of a missing or
        // short file.
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
        EXPECT_EQ(U16(wav, 22), 2);      // stereo
        EXPECT_EQ(U32(wav, 24), 44100u); // frames per second
        EXPECT_EQ(U16(wav, 34), 16);     // bits
        // One loop of the built-in clip, at the catalogue's volume.
        const PcmClip& clip = test::Rendered(entry.name);
        ASSERT_EQ(U32(wav, 40), clip.samples.size() * 2);
        int worst = 0;
        // An odd stride over interleaved stereo visits both channels: 0 is left, 97 right, 194
        // left.
        for (std::size_t i = 0; i < clip.samples.size(); i += 97) {
            // The cast brings back the sign: 0xFFFF is -1, not 65535.
            const auto written = static_cast<int16_t>(U16(wav, 44 + 2 * i));
            worst = std::max(worst, std::abs(written - static_cast<int>(std::lround(clip.samples[i] * entry.volume))));
        }
        // One step of slack for rounding: 101 at volume 0.5 is 50.5, which lround makes 51 and
        // truncation 50.
        EXPECT_LE(worst, 1);
    }
}

TEST(SoundExport, AFolderThatCannotBeMadeIsReported) {
    test::TempDir temp;
    const std::filesystem::path file = temp.Path() / "taken";
    // The temporary stream closes at the end of this statement, so a regular file already blocks
    // the path when the export runs.
    std::ofstream(file) << "a file, not a folder";
    std::ostringstream report;
    EXPECT_EQ(SoundExport::WriteAll((file / "sounds").string(), report), 1);
    EXPECT_NE(report.str().find("cannot create the folder"), std::string::npos) << report.str();
}

} // namespace
} // namespace mz
