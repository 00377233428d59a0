/*
 * Each drawing method counts the call, folds in a number for its kind of call, then its arguments
 * in a fixed order. The Add overloads all end in one byte loop, an FNV-1a style xor and multiply
 * into `value`. Each step builds on the last, so the same calls in another order give another
 * signature, barring a collision.
 */
#include "platform/render/SignaturePainter.h"

namespace mz {

void SignaturePainter::Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
}

void SignaturePainter::Add(const std::string& s) {
    // The length goes in first so that neighbouring strings cannot run together: "ab" then "c"
    // feeds other bytes than "a" then "bc".
    Add(static_cast<int>(s.size()));
    Add(s.data(), s.size());
}

void SignaturePainter::Add(const Rect& r) {
    Add(r.x);
    Add(r.y);
    Add(r.w);
    Add(r.h);
}

void SignaturePainter::Add(Color c) {
    const unsigned char channels[4] = {c.r, c.g, c.b, c.a};
    Add(channels, sizeof channels);
}

void SignaturePainter::Add(Vec2 v) {
    Add(v.x);
    Add(v.y);
}

void SignaturePainter::DrawSprite(const std::string& sprite, const SpriteDraw& how) {
    ++calls;
    Add(1);
    Add(sprite);
    Add(how.dest);
    Add(how.tint);
    Add(how.angle);
    Add(how.pivot);
    Add((how.flipX ? 1 : 0) | (how.flipY ? 2 : 0));
    Add(how.source);
    Add(how.sliceBorder);
    Add(how.sliceScale);
}

void SignaturePainter::DrawText(const std::string& text, const Rect& dest, const TextDraw& how) {
    ++calls;
    Add(2);
    Add(text);
    Add(dest);
    Add(how.pixelSize);
    Add((how.bold ? 1 : 0) | (how.wrap ? 2 : 0) | (how.shrinkToFit ? 4 : 0));
    Add(how.color);
    Add(static_cast<int>(how.anchor));
    Add(how.shadowColor);
    Add(how.shadowOffset);
}

void SignaturePainter::FillRect(const Rect& dest, Color color) {
    ++calls;
    Add(3);
    Add(dest);
    Add(color);
}

void SignaturePainter::FillRoundedRect(const Rect& dest, float radius, Color color) {
    ++calls;
    Add(4);
    Add(dest);
    Add(radius);
    Add(color);
}

void SignaturePainter::DrawStroke(const std::vector<Vec2>& points, float width, Color color) {
    ++calls;
    Add(5);
    // The count marks where the points end and the width begins.
    Add(static_cast<int>(points.size()));
    for (Vec2 p : points) Add(p);
    Add(width);
    Add(color);
}

} // namespace mz
