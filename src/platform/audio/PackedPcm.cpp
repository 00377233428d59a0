#include "platform/audio/PackedPcm.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace mz {

namespace {

// A block's layout: its stereo form (2 bits), then each of its two channels: the predictor's order
// (3 bits), that many first values as they are (18 bits each), and the misses of the prediction
// in runs of partitionFrames, each run with its Rice parameter (5 bits) and its codes. A miss too
// big for its run's parameter is written whole after an escape.
constexpr std::size_t partitionFrames = 256;
constexpr int maxOrder = 4;
constexpr int warmUpBits = 18; // a side channel (left - right) needs 17
constexpr int parameterBits = 5;
constexpr uint32_t escape = 31; // a quotient this big is written whole instead
constexpr int wholeBits = 23;   // an order-4 miss of a side channel needs 22
constexpr int maxParameter = 22;

// Left and right, left and side (left - right), side and right, or mid and side.
enum Stereo : uint32_t { LeftRight = 0, LeftSide = 1, SideRight = 2, MidSide = 3 };

uint32_t ZigZag(int32_t value) { return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31); }
int32_t UnZigZag(uint32_t value) { return static_cast<int32_t>(value >> 1) ^ -static_cast<int32_t>(value & 1u); }

// What a fixed polynomial predictor of this order expects next from the values before it.
int32_t Predict(int order, const int32_t* x, std::size_t i) {
    switch (order) {
    case 1: return x[i - 1];
    case 2: return 2 * x[i - 1] - x[i - 2];
    case 3: return 3 * x[i - 1] - 3 * x[i - 2] + x[i - 3];
    case 4: return 4 * x[i - 1] - 6 * x[i - 2] + 4 * x[i - 3] - x[i - 4];
    default: return 0;
    }
}

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& target) : out(target) {}
    // The low `bits` bits of value, highest first (at most 32).
    void Put(uint32_t value, int bits) {
        if (bits == 0) return;
        held = (held << bits) | (value & (bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1u));
        count += bits;
        while (count >= 8) {
            count -= 8;
            out.push_back(static_cast<uint8_t>(held >> count));
        }
    }
    // Pads the last byte with zeros, so the next block starts on a byte of its own.
    void Flush() {
        if (count > 0) out.push_back(static_cast<uint8_t>(held << (8 - count)));
        count = 0;
        held = 0;
    }

private:
    std::vector<uint8_t>& out;
    uint64_t held = 0;
    int count = 0;
};

class BitReader {
public:
    explicit BitReader(const uint8_t* from) : next(from) {}
    uint32_t Get(int bits) {
        if (bits == 0) return 0;
        Fill();
        const auto value = static_cast<uint32_t>(held >> (64 - bits));
        held <<= bits;
        count -= bits;
        return value;
    }
    // The zeros before the next one (the packer writes at most `escape` of them).
    uint32_t Zeros() {
        Fill();
        const int zeros = std::countl_zero(held);
        held <<= zeros + 1;
        count -= zeros + 1;
        return static_cast<uint32_t>(zeros);
    }

private:
    // Keeps at least 57 bits at hand; the packed bytes end with 8 bytes of padding.
    void Fill() {
        while (count <= 56) {
            held |= static_cast<uint64_t>(*next++) << (56 - count);
            count += 8;
        }
    }
    const uint8_t* next;
    uint64_t held = 0; // the next bits, highest first
    int count = 0;
};

uint64_t RiceBits(const uint32_t* values, std::size_t count, int parameter) {
    uint64_t bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t quotient = values[i] >> parameter;
        bits += quotient < escape ? quotient + 1u + static_cast<uint32_t>(parameter) : escape + 1u + wholeBits;
    }
    return bits;
}

// The order whose misses are smallest over the channel, and an estimate of their bits.
std::pair<int, double> BestOrder(const int32_t* x, std::size_t n) {
    if (n <= static_cast<std::size_t>(maxOrder)) return {0, 0.0};
    std::array<uint64_t, maxOrder + 1> sums{};
    for (std::size_t i = maxOrder; i < n; ++i)
        for (int order = 0; order <= maxOrder; ++order)
            sums[static_cast<std::size_t>(order)] += static_cast<uint64_t>(std::abs(static_cast<int64_t>(x[i]) - Predict(order, x, i)));
    int best = 0;
    for (int order = 1; order <= maxOrder; ++order)
        if (sums[static_cast<std::size_t>(order)] < sums[static_cast<std::size_t>(best)]) best = order;
    const double mean = static_cast<double>(sums[static_cast<std::size_t>(best)]) / static_cast<double>(n - maxOrder);
    return {best, static_cast<double>(n) * std::log2(1.0 + mean)};
}

void PackChannel(BitWriter& bits, const int32_t* x, std::size_t n, int order) {
    bits.Put(static_cast<uint32_t>(order), 3);
    for (int i = 0; i < order; ++i) bits.Put(ZigZag(x[i]), warmUpBits);
    std::array<uint32_t, partitionFrames> misses{};
    for (std::size_t from = 0; from < n; from += partitionFrames) {
        const std::size_t to = std::min(n, from + partitionFrames);
        const std::size_t first = std::max(from, static_cast<std::size_t>(order));
        if (first >= to) continue; // nothing but first values here
        const std::size_t count = to - first;
        uint64_t sum = 0;
        for (std::size_t i = first; i < to; ++i) {
            misses[i - first] = ZigZag(x[i] - Predict(order, x, i));
            sum += misses[i - first];
        }
        const double mean = static_cast<double>(sum) / static_cast<double>(count);
        const int guess = mean >= 1.0 ? static_cast<int>(std::floor(std::log2(mean))) : 0;
        int parameter = 0;
        uint64_t cheapest = UINT64_MAX;
        for (int k = std::max(0, guess - 1); k <= std::min(maxParameter, guess + 1); ++k) {
            const uint64_t cost = RiceBits(misses.data(), count, k);
            if (cost < cheapest) cheapest = cost, parameter = k;
        }
        bits.Put(static_cast<uint32_t>(parameter), parameterBits);
        for (std::size_t i = 0; i < count; ++i) {
            const uint32_t quotient = misses[i] >> parameter;
            if (quotient < escape) {
                bits.Put(1u, static_cast<int>(quotient) + 1);
                bits.Put(misses[i], parameter);
            } else {
                bits.Put(1u, static_cast<int>(escape) + 1);
                bits.Put(misses[i], wholeBits);
            }
        }
    }
}

void UnpackChannel(BitReader& bits, int32_t* x, std::size_t n) {
    const int order = static_cast<int>(bits.Get(3));
    for (int i = 0; i < order && static_cast<std::size_t>(i) < n; ++i) x[i] = UnZigZag(bits.Get(warmUpBits));
    for (std::size_t from = 0; from < n; from += partitionFrames) {
        const std::size_t to = std::min(n, from + partitionFrames);
        const std::size_t first = std::max(from, static_cast<std::size_t>(order));
        if (first >= to) continue;
        const int parameter = static_cast<int>(bits.Get(parameterBits));
        for (std::size_t i = first; i < to; ++i) {
            const uint32_t quotient = bits.Zeros();
            const uint32_t miss = quotient < escape ? (quotient << parameter) | bits.Get(parameter) : bits.Get(wholeBits);
            x[i] = UnZigZag(miss) + Predict(order, x, i);
        }
    }
}

} // namespace

void PackedPcm::Append(const int16_t* interleaved, std::size_t count) {
    if (finished) return;
    frames += count;
    while (count > 0) {
        const std::size_t room = blockFrames - pending.size() / 2;
        const std::size_t take = std::min(room, count);
        pending.insert(pending.end(), interleaved, interleaved + 2 * take);
        interleaved += 2 * take;
        count -= take;
        if (pending.size() / 2 == blockFrames) {
            PackBlock(pending.data(), blockFrames);
            pending.clear();
        }
    }
}

namespace {
constexpr std::size_t readAhead = 8; // the reader looks up to 8 bytes past a block's end
} // namespace

void PackedPcm::Finish() {
    if (finished) return;
    if (!pending.empty()) PackBlock(pending.data(), pending.size() / 2);
    std::vector<int16_t>().swap(pending);
    std::vector<uint8_t>().swap(scratch);
    if (!pages.empty()) pages.back().shrink_to_fit();
    blocks.shrink_to_fit();
    finished = true;
}

std::size_t PackedPcm::Bytes() const {
    std::size_t total = blocks.capacity() * sizeof(Where) + pages.capacity() * sizeof(pages[0]);
    for (const auto& page : pages) total += page.capacity();
    return total;
}

void PackedPcm::PackBlock(const int16_t* interleaved, std::size_t n) {
    scratch.clear();
    // The four channels a block can be packed from.
    std::array<std::vector<int32_t>, 4> channel;
    for (auto& c : channel) c.resize(n);
    std::vector<int32_t>& left = channel[0];
    std::vector<int32_t>& right = channel[1];
    std::vector<int32_t>& side = channel[2];
    std::vector<int32_t>& mid = channel[3];
    for (std::size_t i = 0; i < n; ++i) {
        left[i] = interleaved[2 * i];
        right[i] = interleaved[2 * i + 1];
        side[i] = left[i] - right[i];
        mid[i] = (left[i] + right[i]) >> 1;
    }
    std::array<std::pair<int, double>, 4> best;
    for (std::size_t c = 0; c < 4; ++c) best[c] = BestOrder(channel[c].data(), n);
    // Each stereo form as the pair of channels it packs, and the cheapest of them.
    const std::array<std::array<std::size_t, 2>, 4> pairs = {{{0, 1}, {0, 2}, {2, 1}, {3, 2}}};
    std::size_t form = LeftRight;
    for (std::size_t f = 1; f < 4; ++f)
        if (best[pairs[f][0]].second + best[pairs[f][1]].second <
            best[pairs[form][0]].second + best[pairs[form][1]].second)
            form = f;
    BitWriter bits(scratch);
    bits.Put(static_cast<uint32_t>(form), 2);
    for (std::size_t c : pairs[form]) PackChannel(bits, channel[c].data(), n, best[c].first);
    bits.Flush();
    scratch.insert(scratch.end(), readAhead, 0);
    // Each block keeps its padding; the next one starts over it.
    const std::size_t size = scratch.size();
    if (pages.empty() || pages.back().size() + size > std::max(pageBytes, size)) {
        if (!pages.empty()) pages.back().shrink_to_fit();
        pages.emplace_back().reserve(std::max(pageBytes, size));
    }
    std::vector<uint8_t>& page = pages.back();
    if (!page.empty()) page.resize(page.size() - readAhead);
    blocks.push_back({static_cast<uint32_t>(pages.size() - 1), static_cast<uint32_t>(page.size())});
    page.insert(page.end(), scratch.begin(), scratch.end());
}

std::size_t PackedPcm::UnpackBlock(std::size_t block, int16_t* out) const {
    if (block >= blocks.size() || !finished) return 0;
    const std::size_t n = block + 1 < blocks.size() ? blockFrames : frames - block * blockFrames;
    std::array<int32_t, blockFrames> a;
    std::array<int32_t, blockFrames> b;
    BitReader bits(pages[blocks[block].page].data() + blocks[block].offset);
    const uint32_t form = bits.Get(2);
    UnpackChannel(bits, a.data(), n);
    UnpackChannel(bits, b.data(), n);
    for (std::size_t i = 0; i < n; ++i) {
        int32_t l = a[i], r = b[i];
        switch (form) {
        case LeftSide: r = a[i] - b[i]; break;
        case SideRight: l = a[i] + b[i]; break;
        case MidSide: {
            const int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(a[i]) << 1) | (b[i] & 1);
            l = (sum + b[i]) >> 1;
            r = (sum - b[i]) >> 1;
            break;
        }
        default: break;
        }
        out[2 * i] = static_cast<int16_t>(l);
        out[2 * i + 1] = static_cast<int16_t>(r);
    }
    return n;
}

std::vector<int16_t> PackedPcm::Unpack() const {
    std::vector<int16_t> out(frames * 2);
    for (std::size_t block = 0; block < Blocks(); ++block) UnpackBlock(block, out.data() + block * blockFrames * 2);
    return out;
}

} // namespace mz
