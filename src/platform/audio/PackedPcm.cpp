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
    // Writes at `into`, which has room for the block's largest packing.
    explicit BitWriter(uint8_t* into) : start(into), next(into) {}
    // The low `bits` bits of value, highest first (at most 32).
    void Put(uint32_t value, int bits) {
        held = (held << bits) | value;
        count += bits;
        if (count < 32) return;
        count -= 32;
        const auto word = static_cast<uint32_t>(held >> count);
        next[0] = static_cast<uint8_t>(word >> 24);
        next[1] = static_cast<uint8_t>(word >> 16);
        next[2] = static_cast<uint8_t>(word >> 8);
        next[3] = static_cast<uint8_t>(word);
        next += 4;
    }
    // Pads the last byte with zeros, so the next block starts on a byte of its own; returns the
    // bytes written.
    std::size_t Flush() {
        while (count > 0) {
            const int take = std::min(count, 8);
            *next++ = static_cast<uint8_t>((held >> (count - take)) << (8 - take));
            count -= take;
        }
        held = 0;
        return static_cast<std::size_t>(next - start);
    }

private:
    uint8_t* start;
    uint8_t* next;
    uint64_t held = 0; // the last `count` bits put, not yet written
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

// The order whose misses are smallest over the channel, and an estimate of their bits. A miss of
// order k is the k-th difference of the wave.
std::pair<int, double> BestOrder(const int32_t* x, std::size_t n) {
    if (n <= static_cast<std::size_t>(maxOrder)) return {0, 0.0};
    std::array<uint64_t, maxOrder + 1> sums{};
    // The differences of each order at the frame before.
    int32_t d0 = x[3], d1 = x[3] - x[2], d2 = d1 - (x[2] - x[1]), d3 = d2 - ((x[2] - x[1]) - (x[1] - x[0]));
    for (std::size_t i = maxOrder; i < n; ++i) {
        const int32_t e0 = x[i], e1 = e0 - d0, e2 = e1 - d1, e3 = e2 - d2, e4 = e3 - d3;
        sums[0] += static_cast<uint32_t>(std::abs(e0));
        sums[1] += static_cast<uint32_t>(std::abs(e1));
        sums[2] += static_cast<uint32_t>(std::abs(e2));
        sums[3] += static_cast<uint32_t>(std::abs(e3));
        sums[4] += static_cast<uint32_t>(std::abs(e4));
        d0 = e0, d1 = e1, d2 = e2, d3 = e3;
    }
    int best = 0;
    for (int order = 1; order <= maxOrder; ++order)
        if (sums[static_cast<std::size_t>(order)] < sums[static_cast<std::size_t>(best)]) best = order;
    const double mean = static_cast<double>(sums[static_cast<std::size_t>(best)]) / static_cast<double>(n - maxOrder);
    return {best, static_cast<double>(n) * std::log2(1.0 + mean)};
}

template <int order>
void Misses(const int32_t* x, std::size_t from, std::size_t to, uint32_t* out) {
    for (std::size_t i = from; i < to; ++i) *out++ = ZigZag(x[i] - Predict(order, x, i));
}

void PackChannel(BitWriter& bits, const int32_t* x, std::size_t n, int order) {
    bits.Put(static_cast<uint32_t>(order), 3);
    for (int i = 0; i < order; ++i) bits.Put(ZigZag(x[i]) & ((1u << warmUpBits) - 1u), warmUpBits);
    std::array<uint32_t, partitionFrames> misses{};
    for (std::size_t from = 0; from < n; from += partitionFrames) {
        const std::size_t to = std::min(n, from + partitionFrames);
        const std::size_t first = std::max(from, static_cast<std::size_t>(order));
        if (first >= to) continue; // nothing but first values here
        const std::size_t count = to - first;
        switch (order) {
        case 1: Misses<1>(x, first, to, misses.data()); break;
        case 2: Misses<2>(x, first, to, misses.data()); break;
        case 3: Misses<3>(x, first, to, misses.data()); break;
        case 4: Misses<4>(x, first, to, misses.data()); break;
        default: Misses<0>(x, first, to, misses.data()); break;
        }
        uint64_t sum = 0;
        for (std::size_t i = 0; i < count; ++i) sum += misses[i];
        const double mean = static_cast<double>(sum) / static_cast<double>(count);
        const int guess = mean >= 1.0 ? static_cast<int>(std::floor(std::log2(mean))) : 0;
        int parameter = 0;
        uint64_t cheapest = UINT64_MAX;
        for (int k = std::max(0, guess - 1); k <= std::min(maxParameter, guess + 1); ++k) {
            const uint64_t cost = RiceBits(misses.data(), count, k);
            if (cost < cheapest) cheapest = cost, parameter = k;
        }
        bits.Put(static_cast<uint32_t>(parameter), parameterBits);
        const uint32_t low = (1u << parameter) - 1u;
        for (std::size_t i = 0; i < count; ++i) {
            const uint32_t quotient = misses[i] >> parameter;
            const int length = static_cast<int>(quotient) + 1 + parameter;
            if (quotient < escape && length <= 32) { // the zeros, the one and the remainder at once
                bits.Put((1u << parameter) | (misses[i] & low), length);
            } else if (quotient < escape) {
                bits.Put(1u, static_cast<int>(quotient) + 1);
                bits.Put(misses[i] & low, parameter);
            } else {
                bits.Put(1u, static_cast<int>(escape) + 1);
                bits.Put(misses[i] & ((1u << wholeBits) - 1u), wholeBits);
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
    // Room for the largest packing: every value written whole after an escape, and the padding.
    const std::size_t largest = (2 + 2 * (3 + maxOrder * warmUpBits + (n / partitionFrames + 1) * parameterBits +
                                          n * (escape + 1 + wholeBits))) / 8 + 8 + readAhead;
    if (scratch.size() < largest) scratch.resize(largest);
    BitWriter bits(scratch.data());
    bits.Put(static_cast<uint32_t>(form), 2);
    for (std::size_t c : pairs[form]) PackChannel(bits, channel[c].data(), n, best[c].first);
    const std::size_t used = bits.Flush();
    std::fill_n(scratch.begin() + static_cast<std::ptrdiff_t>(used), readAhead, uint8_t{0});
    Store(scratch.data(), used + readAhead, packedFrames);
    packedFrames += n;
}

void PackedPcm::Store(const uint8_t* packedBlock, std::size_t size, std::size_t firstFrame) {
    // Each block keeps its padding; the next one starts over it.
    if (pages.empty() || pages.back().size() + size > std::max(pageBytes, size)) {
        if (!pages.empty()) pages.back().shrink_to_fit();
        pages.emplace_back().reserve(std::max(pageBytes, size));
    }
    std::vector<uint8_t>& page = pages.back();
    if (!page.empty()) page.resize(page.size() - readAhead);
    blocks.push_back({static_cast<uint32_t>(pages.size() - 1), static_cast<uint32_t>(page.size()), static_cast<uint32_t>(firstFrame)});
    page.insert(page.end(), packedBlock, packedBlock + size);
}

std::size_t PackedPcm::UnpackBlock(std::size_t block, int16_t* out) const {
    if (block >= blocks.size() || !finished) return 0;
    const std::size_t n = BlockStart(block + 1) - blocks[block].first;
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
    for (std::size_t block = 0; block < Blocks(); ++block) UnpackBlock(block, out.data() + BlockStart(block) * 2);
    return out;
}

std::size_t PackedPcm::BlockOf(std::size_t frame) const {
    if (frame >= frames) return blocks.size();
    const auto after = std::upper_bound(blocks.begin(), blocks.end(), frame,
                                        [](std::size_t f, const Where& where) { return f < where.first; });
    return static_cast<std::size_t>(after - blocks.begin()) - 1;
}

void PackedPcm::Append(const PackedPcm& other) {
    if (finished || !other.finished) return;
    if (!pending.empty()) PackBlock(pending.data(), pending.size() / 2);
    pending.clear();
    for (std::size_t block = 0; block < other.Blocks(); ++block) {
        const Where& where = other.blocks[block];
        // A block's bytes run to the next block's start in its page, or to its page's end.
        const std::vector<uint8_t>& page = other.pages[where.page];
        const std::size_t end = block + 1 < other.Blocks() && other.blocks[block + 1].page == where.page
                                    ? other.blocks[block + 1].offset + readAhead
                                    : page.size();
        Store(page.data() + where.offset, end - where.offset, packedFrames + where.first);
    }
    packedFrames += other.frames;
    frames += other.frames;
}

} // namespace mz
