/*
 * Turns samples into loudness by running each channel through two filters in series, squaring the
 * result, adding the channels and averaging over 400 ms windows. LoudestMomentary keeps a running
 * sum for each frame and takes the loudest window. Integrated keeps sums only at block edges, so
 * it runs BlockPowers twice: first to collect the frame indices it will ask for, then to read the
 * sums stored there. Averages are taken on power, and ToLufs converts them.
 */
#include "platform/audio/Loudness.h"

#include <algorithm>
#include <cmath>

namespace mz {
namespace {

constexpr double pi = 3.141592653589793;

// One second-order filter with its last two inputs and outputs as memory. The coefficients are
// already divided by a0, and the defaults pass the signal through unchanged. Each channel needs
// its own filters, since the memory belongs to one signal.
struct Biquad {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    double Process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K-weighting, designed for the clip's own rate.
void KWeighting(int sampleRate, Biquad& shelf, Biquad& highPass) {
    {
        const double gainDb = 3.999843853973347, f0 = 1681.974450955533, q = 0.7071752369554196;
        // The square root of the shelf's amplitude gain, as the formulas below expect: about 1.26,
        // whose square 1.58 is 4 dB.
        const double a = std::pow(10.0, gainDb / 40.0);
        const double w = 2.0 * pi * f0 / sampleRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w), sa = 2.0 * std::sqrt(a) * alpha;
        const double a0 = (a + 1.0) - (a - 1.0) * c + sa;
        shelf.b0 = a * ((a + 1.0) + (a - 1.0) * c + sa) / a0;
        shelf.b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * c) / a0;
        shelf.b2 = a * ((a + 1.0) + (a - 1.0) * c - sa) / a0;
        shelf.a1 = 2.0 * ((a - 1.0) - (a + 1.0) * c) / a0;
        shelf.a2 = ((a + 1.0) - (a - 1.0) * c - sa) / a0;
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double w = 2.0 * pi * f0 / sampleRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        const double a0 = 1.0 + alpha;
        highPass.b0 = (1.0 + c) * 0.5 / a0;
        highPass.b1 = -(1.0 + c) / a0;
        highPass.b2 = (1.0 + c) * 0.5 / a0;
        highPass.a1 = -2.0 * c / a0;
        highPass.a2 = (1.0 - alpha) / a0;
    }
}

// A mean power of 1 gives -0.691 LUFS. The floor keeps zero out of the logarithm, which would give
// minus infinity.
double ToLufs(double meanPower) { return meanPower > 1e-12 ? -0.691 + 10.0 * std::log10(meanPower) : Loudness::silence; }

} // namespace

std::vector<double> Loudness::WeightedPower(const std::vector<float>& left, const std::vector<float>& right,
                                            int sampleRate, bool looping) {
    const std::size_t n = std::min(left.size(), right.size());
    std::vector<double> power(n, 0.0);
    for (const std::vector<float>* channel : {&left, &right}) {
        Biquad shelf, highPass;
        KWeighting(sampleRate, shelf, highPass);
        // A loop is filtered twice, so the filters' memory at its start is that of its end.
        if (looping)
            for (std::size_t i = 0; i < n; ++i) highPass.Process(shelf.Process((*channel)[i]));
        for (std::size_t i = 0; i < n; ++i) {
            const double y = highPass.Process(shelf.Process((*channel)[i]));
            power[i] += y * y;
        }
    }
    return power;
}

double Loudness::LoudestMomentary(const std::vector<float>& left, const std::vector<float>& right, int sampleRate) {
    const std::vector<double> power = WeightedPower(left, right, sampleRate, false);
    const auto window = static_cast<std::size_t>(0.4 * sampleRate);
    const auto hop = static_cast<std::size_t>(0.01 * sampleRate);
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (std::size_t i = 0; i < power.size(); ++i) prefix[i + 1] = prefix[i] + power[i];
    double loudest = 0.0;
    // The first window runs even when the clip is shorter than it. At 44100 Hz a window is 17640
    // frames and a hop 441.
    for (std::size_t start = 0; start == 0 || start + window <= power.size(); start += hop) {
        const std::size_t end = std::min(power.size(), start + window);
        loudest = std::max(loudest, (prefix[end] - prefix[start]) / static_cast<double>(window));
    }
    return ToLufs(loudest);
}

namespace {

// The gated blocks of Integrated, read from running sums of the frames' power: prefix(i) is the
// power of frames [0, i). Which running sums the blocks need depends only on the clip's length.
template <class Prefix>
std::vector<double> BlockPowers(std::size_t n, std::size_t block, bool looping, Prefix prefix) {
    const std::size_t hop = block / 4;
    // For n = 10, from = 8 and count = 5 this adds frames 8 and 9, then 0 to 2. A loop shorter
    // than a block goes round as often as needed.
    auto sum = [&](std::size_t from, std::size_t count) { // wraps around the end of a loop
        double total = 0.0;
        while (count > 0) {
            const std::size_t take = std::min(count, n - from);
            total += prefix(from + take) - prefix(from);
            count -= take;
            from = 0;
        }
        return total;
    };
    std::vector<double> blocks;
    // A loop can start a block at any hop before its end; otherwise the last start is where a full
    // block still fits, or 0 for a short clip.
    const std::size_t last = looping ? n : (n > block ? n - block : 0);
    for (std::size_t start = 0; start <= last && (start < n || blocks.empty()); start += hop) {
        if (looping && start >= n) break;
        blocks.push_back(sum(start, looping ? block : std::min(block, n - start)) / static_cast<double>(block));
    }
    return blocks;
}

} // namespace

double Loudness::Integrated(const std::vector<float>& left, const std::vector<float>& right, int sampleRate,
                            bool looping) {
    const std::size_t n = std::min(left.size(), right.size());
    const auto block = static_cast<std::size_t>(0.4 * sampleRate);
    if (n == 0) return silence;
    // A minute of music is measured in one pass with no buffer of its length: the running sum of
    // the weighted power is kept only where a block starts or ends.
    std::vector<std::size_t> wanted;
    // A dry run: the zeros are thrown away and only the indices matter. They do not depend on the
    // sums, so the real run below asks for exactly these.
    BlockPowers(n, block, looping, [&](std::size_t i) {
        wanted.push_back(i);
        return 0.0;
    });
    std::sort(wanted.begin(), wanted.end());
    // Overlapping blocks share edges, and the pass below steps through this list once, so a
    // duplicate would stall it.
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::vector<double> sums(wanted.size(), 0.0);
    {
        Biquad shelfL, highPassL, shelfR, highPassR;
        KWeighting(sampleRate, shelfL, highPassL);
        KWeighting(sampleRate, shelfR, highPassR);
        // A loop is filtered twice, so the filters' memory at its start is that of its end.
        if (looping) {
            for (std::size_t i = 0; i < n; ++i) highPassL.Process(shelfL.Process(left[i]));
            for (std::size_t i = 0; i < n; ++i) highPassR.Process(shelfR.Process(right[i]));
        }
        double running = 0.0;
        std::size_t next = 0;
        for (std::size_t i = 0; i <= n && next < wanted.size(); ++i) {
            // Stored before frame i is added, so the sum covers [0, i). The loop goes on to i = n
            // because a block may end where the clip does.
            if (wanted[next] == i) sums[next++] = running;
            if (i == n) break;
            const double yl = highPassL.Process(shelfL.Process(left[i]));
            const double yr = highPassR.Process(shelfR.Process(right[i]));
            double power = yl * yl;
            power += yr * yr;
            running = running + power;
        }
    }
    const std::vector<double> blocks = BlockPowers(n, block, looping, [&](std::size_t i) {
        // The dry run recorded this index, so lower_bound lands on it exactly.
        return sums[static_cast<std::size_t>(std::lower_bound(wanted.begin(), wanted.end(), i) - wanted.begin())];
    });
    auto gatedMean = [&](double thresholdLufs) {
        double total = 0.0;
        int count = 0;
        for (double b : blocks)
            if (ToLufs(b) > thresholdLufs) {
                total += b;
                ++count;
            }
        return count > 0 ? total / count : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) return silence;
    // The second gate hangs on the first mean: at -20 LUFS it counts only blocks above -30.
    return ToLufs(gatedMean(ToLufs(absolute) - 10.0));
}

} // namespace mz
