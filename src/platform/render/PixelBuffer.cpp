/*
 * Resamples pictures in memory by averaging bilinear taps. Drawing goes through DrawAveragedPart,
 * which asks SplitAxes whether the offsets form a small grid. If they do, BuildKernels works out
 * weights for each axis and the picture is filtered in two passes, across and then down, in whole
 * numbers. Any other set of offsets goes to DrawAveragedAnyTaps, which adds up full
 * two-dimensional taps for each pixel. Both paths put a pixel's centre at half a pixel and repeat
 * the edge pixels beyond the border.
 */
#include "platform/render/PixelBuffer.h"

#include <algorithm>
#include <cmath>

namespace mz {

void PixelBuffer::Resize(int w, int h) {
    // Negative sizes count as zero. A change of size clears every pixel to transparent black,
    // because the old rows would not line up with the new width.
    w = std::max(0, w);
    h = std::max(0, h);
    if (w == width && h == height) return;
    width = w;
    height = h;
    rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
}

void PixelBuffer::Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
}

void PixelBuffer::Sample(float x, float y, float out[4]) const {
    if (width <= 0 || height <= 0) {
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        return;
    }
    // Pixel centres lie at half units, so the half is taken off before rounding down. At x = 2.25,
    // fx is 1.75: pixel 1 gets a quarter of the weight and pixel 2 three quarters.
    float fx = x - 0.5f;
    float fy = y - 0.5f;
    float x0f = std::floor(fx);
    float y0f = std::floor(fy);
    float tx = fx - x0f;
    float ty = fy - y0f;
    int x0 = static_cast<int>(x0f);
    int y0 = static_cast<int>(y0f);
    // The second neighbour is taken from x0 before x0 itself is clamped. At x = -3, x0 is -4 and
    // both neighbours clamp to pixel 0; clamping x0 first would wrongly blend in pixel 1.
    int x1 = std::clamp(x0 + 1, 0, width - 1);
    int y1 = std::clamp(y0 + 1, 0, height - 1);
    x0 = std::clamp(x0, 0, width - 1);
    y0 = std::clamp(y0, 0, height - 1);
    const std::uint8_t* p00 = At(x0, y0);
    const std::uint8_t* p10 = At(x1, y0);
    const std::uint8_t* p01 = At(x0, y1);
    const std::uint8_t* p11 = At(x1, y1);
    float w00 = (1.0f - tx) * (1.0f - ty), w10 = tx * (1.0f - ty), w01 = (1.0f - tx) * ty, w11 = tx * ty;
    for (int c = 0; c < 4; ++c) out[c] = p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11;
}

void PixelBuffer::BlitScaledTo(PixelBuffer& dest) const {
    // One tap with no offset makes the average a plain bilinear stretch, and dest keeps its own
    // size.
    const Vec2 centre[1] = {Vec2{0.0f, 0.0f}};
    dest.DrawAveraged(*this, centre);
}

namespace {

// Bilinear weights in 12-bit fixed point: a tap's value times 4096 * 4096 still fits 32 bits.
constexpr std::uint32_t kOne = 4096;

// One bilinear tap along one axis: the two source pixels and the weight of the second.
struct AxisTap {
    std::uint32_t i0 = 0;
    std::uint32_t i1 = 0;
    // From 0 to 4096; the first pixel gets 4096 less this.
    std::uint32_t t = 0;
};

void BuildAxis(std::vector<AxisTap>& out, int destCount, int sourceCount, float offset) {
    out.resize(static_cast<std::size_t>(destCount));
    float step = static_cast<float>(sourceCount) / static_cast<float>(destCount);
    for (int i = 0; i < destCount; ++i) {
        // Maps the centre of a destination pixel into the source. With 4 source pixels over 2 and
        // no offset, the step is 2 and pixel 0 lands at 0.5, so source pixels 0 and 1 weigh 2048
        // each.
        float p = (i + 0.5f) * step + offset - 0.5f;
        float f = std::floor(p);
        int i0 = static_cast<int>(f);
        auto t = static_cast<std::uint32_t>(std::lround((p - f) * kOne));
        out[i] = {static_cast<std::uint32_t>(std::clamp(i0, 0, sourceCount - 1)),
                  static_cast<std::uint32_t>(std::clamp(i0 + 1, 0, sourceCount - 1)), std::min(t, kOne)};
    }
}

} // namespace

namespace {

// Up to four source pixels along one axis with weights summing to 4096: the bilinear taps at
// one or two offsets, averaged.
struct Kernel {
    // Room for two offsets of two pixels each; an index may appear twice, at an edge for instance.
    std::uint32_t index[4] = {0, 0, 0, 0};
    std::uint32_t weight[4] = {0, 0, 0, 0};
    int count = 0;
};

void BuildKernels(std::vector<Kernel>& out, int destCount, int sourceCount, const std::vector<float>& offsets) {
    out.assign(static_cast<std::size_t>(destCount), Kernel{});
    float step = static_cast<float>(sourceCount) / static_cast<float>(destCount);
    // Each offset gets an equal share, 4096 for one and 2048 for two, so there is no remainder.
    // More than two offsets would overrun Kernel's four slots; SplitAxes rules that out.
    const auto share = static_cast<std::uint32_t>(kOne / offsets.size());
    for (int i = 0; i < destCount; ++i) {
        Kernel& k = out[static_cast<std::size_t>(i)];
        for (float o : offsets) {
            float p = (i + 0.5f) * step + o - 0.5f;
            float f = std::floor(p);
            int i0 = static_cast<int>(f);
            auto second = static_cast<std::uint32_t>(std::lround((p - f) * static_cast<float>(share)));
            second = std::min(second, share);
            k.index[k.count] = static_cast<std::uint32_t>(std::clamp(i0, 0, sourceCount - 1));
            // The first weight is what the second leaves of the share, not a rounding of its own,
            // so the weights sum to exactly 4096 and a flat colour stays unchanged.
            k.weight[k.count++] = share - second;
            k.index[k.count] = static_cast<std::uint32_t>(std::clamp(i0 + 1, 0, sourceCount - 1));
            k.weight[k.count++] = second;
        }
    }
}

// The distinct x and y offsets when the taps are every pairing of them (one or two of each).
bool SplitAxes(std::span<const Vec2> offsets, std::vector<float>& xs, std::vector<float>& ys) {
    // Both lists must come in empty. The four corners of a square give two values on each axis and
    // pass, while two points on a diagonal also give two by two but are only two offsets, so they
    // fail.
    for (const Vec2& o : offsets) {
        if (std::find(xs.begin(), xs.end(), o.x) == xs.end()) xs.push_back(o.x);
        if (std::find(ys.begin(), ys.end(), o.y) == ys.end()) ys.push_back(o.y);
    }
    if (xs.size() > 2 || ys.size() > 2 || xs.size() * ys.size() != offsets.size()) return false;
    // The count alone is not enough: four offsets with one repeated and one corner missing also
    // multiply out to four.
    for (float x : xs)
        for (float y : ys)
            if (std::find(offsets.begin(), offsets.end(), Vec2{x, y}) == offsets.end()) return false;
    return true;
}

template <int Count>
void FilterRow(const std::uint8_t* __restrict in, std::uint32_t* __restrict out, const std::vector<Kernel>& columns, int width) {
    // Count must equal the count of every kernel in columns; being fixed at compile time, it keeps
    // the inner loop's length constant. Results stay at 4096 times the channel value, at most
    // 1,044,480.
    for (int x = 0; x < width; ++x, out += 4) {
        const Kernel& k = columns[static_cast<std::size_t>(x)];
        std::uint32_t v0 = 0, v1 = 0, v2 = 0, v3 = 0;
        for (int j = 0; j < Count; ++j) {
            const std::uint8_t* p = in + k.index[j] * 4;
            const std::uint32_t w = k.weight[j];
            v0 += p[0] * w;
            v1 += p[1] * w;
            v2 += p[2] * w;
            v3 += p[3] * w;
        }
        out[0] = v0;
        out[1] = v1;
        out[2] = v2;
        out[3] = v3;
    }
}

} // namespace

void PixelBuffer::DrawAveraged(const PixelBuffer& source, std::span<const Vec2> offsets) {
    DrawAveragedPart(source, offsets, 0, 0, width, height);
}

void PixelBuffer::DrawAveragedPart(const PixelBuffer& source, std::span<const Vec2> offsets, int x0, int y0, int x1, int y1) {
    // With no offsets there is nothing to average, and the picture is left alone.
    if (width <= 0 || height <= 0 || offsets.empty()) return;
    if (source.width <= 0 || source.height <= 0) {
        Fill(0, 0, 0, 0);
        return;
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    if (x0 >= x1 || y0 >= y1) return;
    std::vector<float> xs, ys;
    if (!SplitAxes(offsets, xs, ys)) {
        // Worked out whole: the pixels outside the part come out as they were.
        DrawAveragedAnyTaps(source, offsets);
        return;
    }
    // Taps on a grid of offsets filter each axis on its own: the source rows the part reads first,
    // across the part's columns, into a picture of values times 4096, then down its columns.
    std::vector<Kernel> columns, rows;
    // Kernels cover the full width and height, not just the part, so a pixel gets the same weights
    // whichever part it is drawn in.
    BuildKernels(columns, width, source.width, xs);
    BuildKernels(rows, height, source.height, ys);
    // Finds the span of source rows the part reads. Rows with zero weight count too, since the
    // pass down the columns still reads them.
    std::uint32_t first = static_cast<std::uint32_t>(source.height), last = 0;
    for (int y = y0; y < y1; ++y) {
        const Kernel& k = rows[static_cast<std::size_t>(y)];
        for (int j = 0; j < k.count; ++j) {
            first = std::min(first, k.index[j]);
            last = std::max(last, k.index[j]);
        }
    }
    const std::size_t across = static_cast<std::size_t>(x1 - x0) * 4;
    std::vector<std::uint32_t> wide(across * (last - first + 1));
    // FilterRow counts its columns from 0, so the part's kernels are copied out; their indices
    // still refer to the whole source row.
    const std::vector<Kernel> partColumns(columns.begin() + x0, columns.begin() + x1);
    for (std::uint32_t sy = first; sy <= last; ++sy) {
        const std::uint8_t* in = source.At(0, static_cast<int>(sy));
        std::uint32_t* out = wide.data() + across * (sy - first);
        if (xs.size() == 1)
            FilterRow<2>(in, out, partColumns, x1 - x0);
        else
            FilterRow<4>(in, out, partColumns, x1 - x0);
    }
    for (int y = y0; y < y1; ++y) {
        const Kernel& k = rows[static_cast<std::size_t>(y)];
        // The rows read never overlap the row written (restrict lets the loop run in vector steps).
        std::uint8_t* __restrict out = At(x0, y);
        const std::uint32_t* __restrict r0 = wide.data() + across * (k.index[0] - first);
        const std::uint32_t* __restrict r1 = wide.data() + across * (k.index[1] - first);
        const std::uint32_t w0 = k.weight[0], w1 = k.weight[1];
        if (k.count == 2) {
            // The weights of both passes multiply to 4096 * 4096, or 2 to the 24th, so the shift
            // divides by their total and the added half rounds. Even at 255 the sum is
            // 4,286,578,688, just under the 32-bit limit.
            for (std::size_t i = 0; i < across; ++i) out[i] = static_cast<std::uint8_t>((r0[i] * w0 + r1[i] * w1 + (1u << 23)) >> 24);
        } else {
            const std::uint32_t* __restrict r2 = wide.data() + across * (k.index[2] - first);
            const std::uint32_t* __restrict r3 = wide.data() + across * (k.index[3] - first);
            const std::uint32_t w2 = k.weight[2], w3 = k.weight[3];
            for (std::size_t i = 0; i < across; ++i)
                out[i] = static_cast<std::uint8_t>((r0[i] * w0 + r1[i] * w1 + r2[i] * w2 + r3[i] * w3 + (1u << 23)) >> 24);
        }
    }
}

void PixelBuffer::DrawAveragedAnyTaps(const PixelBuffer& source, std::span<const Vec2> offsets) {
    const std::size_t taps = offsets.size();
    // One table per offset and axis, built once and used for every pixel.
    std::vector<std::vector<AxisTap>> columns(taps), rows(taps);
    for (std::size_t k = 0; k < taps; ++k) {
        BuildAxis(columns[k], width, source.width, offsets[k].x);
        BuildAxis(rows[k], height, source.height, offsets[k].y);
    }
    const std::size_t sourceStride = static_cast<std::size_t>(source.width) * 4;
    // Each tap adds its value times 4096; the average is rounded at the end.
    const std::uint32_t divisor = static_cast<std::uint32_t>(taps) * kOne;
    // Half the divisor rounds to nearest: taps of 10, 11 and 11 sum to 131,072, and with 6,144
    // added, dividing by 12,288 gives 11.
    const std::uint32_t half = divisor / 2;
    std::vector<std::uint32_t> sum(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        // The sums hold one row only. Rows are written while later ones are still to be read, so
        // source must be another picture than this one.
        std::fill(sum.begin(), sum.end(), 0u);
        for (std::size_t k = 0; k < taps; ++k) {
            const AxisTap& ay = rows[k][y];
            const std::uint8_t* row0 = source.rgba.data() + ay.i0 * sourceStride;
            const std::uint8_t* row1 = source.rgba.data() + ay.i1 * sourceStride;
            const std::uint32_t ty = ay.t, uy = kOne - ay.t;
            const AxisTap* cols = columns[k].data();
            std::uint32_t* acc = sum.data();
            for (int x = 0; x < width; ++x, acc += 4) {
                const AxisTap& ax = cols[x];
                const std::uint8_t* a = row0 + ax.i0 * 4;
                const std::uint8_t* b = row0 + ax.i1 * 4;
                const std::uint8_t* c = row1 + ax.i0 * 4;
                const std::uint8_t* d = row1 + ax.i1 * 4;
                const std::uint32_t tx = ax.t, ux = kOne - ax.t;
                for (int ch = 0; ch < 4; ++ch) {
                    std::uint32_t top = a[ch] * ux + b[ch] * tx;
                    std::uint32_t bottom = c[ch] * ux + d[ch] * tx;
                    // Dropping 12 bits here keeps a tap to at most 1,044,480, leaving 32 bits room
                    // for thousands of taps.
                    acc[ch] += (top * uy + bottom * ty) >> 12;
                }
            }
        }
        std::uint8_t* out = At(0, y);
        for (std::size_t i = 0; i < sum.size(); ++i) out[i] = static_cast<std::uint8_t>((sum[i] + half) / divisor);
    }
}

} // namespace mz
