#include "core/SaveSystem.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/storage/Crc32.h"

// The save file's bytes on their own, apart from the files and the live holder, so that the
// decoder can be tried on any input by itself.
namespace mz::SaveSystem {
namespace {

constexpr char magic[] = "MZSAVE";
constexpr std::size_t magicSize = sizeof(magic) - 1;
// Four counters, three float arrays and three int arrays of 18 values, four bytes each.
constexpr std::size_t recordSize = 4 * (4 + 6 * levelsPerEpisode);
constexpr std::size_t fileSize = magicSize + 2 + recordSize + 4;

// A generous bound for a best score (seconds); no level has a budget anywhere near it.
constexpr float maxBestScore = 3600.0f;

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

std::uint32_t GetU32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

template <class F>
void ForEachField(GameData& d, F&& f) {
    f.Int(d.EpisodesUnlocked);
    f.Int(d.Ep1LevelsUnlocked);
    for (float& v : d.EP1BestScores) f.Float(v);
    for (int& v : d.EP1Stars) f.Int(v);
    f.Int(d.Ep2LevelsUnlocked);
    for (float& v : d.EP2BestScores) f.Float(v);
    for (int& v : d.EP2Stars) f.Int(v);
    f.Int(d.Ep3LevelsUnlocked);
    for (float& v : d.EP3BestScores) f.Float(v);
    for (int& v : d.EP3Stars) f.Int(v);
}

struct Writer {
    std::string& out;
    void Int(int& v) { PutU32(out, static_cast<std::uint32_t>(v)); }
    void Float(float& v) { PutU32(out, std::bit_cast<std::uint32_t>(v)); }
};

struct Reader {
    const std::string& in;
    std::size_t at = 0;
    void Int(int& v) {
        v = static_cast<int>(GetU32(in, at));
        at += 4;
    }
    void Float(float& v) {
        v = std::bit_cast<float>(GetU32(in, at));
        at += 4;
    }
};

// A record whose values no screen could use safely (indexes, star images) counts as damaged.
bool Plausible(const GameData& d) {
    auto counterOk = [](int c) { return c >= 0 && c <= levelsPerEpisode; };
    if (!counterOk(d.EpisodesUnlocked) || !counterOk(d.Ep1LevelsUnlocked) || !counterOk(d.Ep2LevelsUnlocked) ||
        !counterOk(d.Ep3LevelsUnlocked))
        return false;
    for (const auto* stars : {&d.EP1Stars, &d.EP2Stars, &d.EP3Stars})
        for (int s : *stars)
            if (s < 0 || s > 3) return false;
    for (const auto* best : {&d.EP1BestScores, &d.EP2BestScores, &d.EP3BestScores})
        for (float b : *best)
            if (!std::isfinite(b) || b < 0.0f || b > maxBestScore) return false;
    return true;
}

} // namespace

std::string Encode(const GameData& data) {
    std::string out;
    out.reserve(fileSize);
    out.append(magic, magicSize);
    out.push_back(static_cast<char>(formatVersion & 0xFF));
    out.push_back(static_cast<char>((formatVersion >> 8) & 0xFF));
    GameData copy = data;
    ForEachField(copy, Writer{out});
    PutU32(out, Crc32(out));
    return out;
}

std::optional<GameData> Decode(const std::string& bytes) {
    if (bytes.size() != fileSize) return std::nullopt;
    if (bytes.compare(0, magicSize, magic, magicSize) != 0) return std::nullopt;
    int version = static_cast<unsigned char>(bytes[magicSize]) | (static_cast<unsigned char>(bytes[magicSize + 1]) << 8);
    if (version != formatVersion) return std::nullopt;
    const std::size_t crcAt = fileSize - 4;
    if (GetU32(bytes, crcAt) != Crc32(std::string_view(bytes).substr(0, crcAt))) return std::nullopt;
    GameData data;
    ForEachField(data, Reader{bytes, magicSize + 2});
    if (!Plausible(data)) return std::nullopt;
    return data;
}

} // namespace mz::SaveSystem
