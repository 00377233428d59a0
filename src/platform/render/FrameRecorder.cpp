/*
 * Stores each drawing call as a Step with a signature, to be compared with another recording and
 * played back later on a real painter. Begin must come first in every frame: it rewinds the list
 * and records the clear, and the draw calls then append in order. Signatures come from passing the
 * same call to a SignaturePainter. Only the first `used` steps belong to the current frame; those
 * behind them are leftovers kept for reuse.
 */
#include "platform/render/FrameRecorder.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SignaturePainter.h"
#include "platform/render/SpriteBounds.h"

namespace mz {

// A reused step still holds fields from its earlier use, so each caller must set the signature and
// every field that Play reads for its kind. The reference is good only until the next Add, which
// may move the steps.
FrameRecorder::Step& FrameRecorder::Add(Step::Kind kind) {
    // Steps are reused from frame to frame, so their strings keep their storage.
    if (used == steps.size()) steps.emplace_back();
    Step& s = steps[used++];
    s.kind = kind;
    return s;
}

void FrameRecorder::Begin(Color background, int width, int height) {
    used = 0;
    this->width = width;
    this->height = height;
    Step& s = Add(Step::Kind::Clear);
    s.color = background;
    // The size is signed along with the colour, so a resize makes this step differ and
    // FramePatch::Make refuses to patch.
    SignaturePainter sign;
    sign.Add(0);
    sign.Add(background);
    sign.Add(width);
    sign.Add(height);
    s.signature = sign.Value();
}

void FrameRecorder::DrawSprite(const std::string& sprite, const SpriteDraw& how) {
    // Nothing of it would reach the screen: not even its picture is made.
    if (width > 0 && height > 0 && how.sliceBorder <= 0.0f && SpriteOffScreen(how, width, height)) return;
    Step& s = Add(Step::Kind::Sprite);
    s.name = sprite;
    // The step keeps the placement as it was asked for; the snapped copy below serves only the
    // signature.
    s.sprite = how;
    SignaturePainter sign;
    const bool whole = how.source.x == 0.0f && how.source.y == 0.0f && how.source.w == 1.0f && how.source.h == 1.0f;
    if (whole && how.angle == 0.0f && !how.flipX && !how.flipY && how.sliceBorder <= 0.0f) {
        // Drawn upright at its own size, it is snapped to whole pixels: a sprite bobbing by less
        // than a pixel draws the same pixels, and signs the same.
        SpriteDraw snapped = how;
        // Both edges are rounded, not the width: x 10.3 with width 20.4 runs from 10 to 31, and so
        // does x 10.4, so both sign alike.
        const float x0 = std::round(how.dest.x), y0 = std::round(how.dest.y);
        const bool drawn = how.dest.w >= 0.5f && how.dest.h >= 0.5f;
        // Sizes under half a pixel all sign as -1, however they vary.
        snapped.dest = {x0, y0, drawn ? std::max(1.0f, std::round(how.dest.x + how.dest.w) - x0) : -1.0f,
                        drawn ? std::max(1.0f, std::round(how.dest.y + how.dest.h) - y0) : -1.0f};
        // Without an angle the pivot has no effect, so it is made the same for all.
        snapped.pivot = {0.5f, 0.5f};
        sign.DrawSprite(sprite, snapped);
    } else {
        sign.DrawSprite(sprite, how);
    }
    s.signature = sign.Value();
}

void FrameRecorder::DrawText(const std::string& text, const Rect& dest, const TextDraw& how) {
    Step& s = Add(Step::Kind::Text);
    s.name = text;
    s.rect = dest;
    s.text = how;
    SignaturePainter sign;
    sign.DrawText(text, dest, how);
    s.signature = sign.Value();
}

void FrameRecorder::FillRect(const Rect& dest, Color color) {
    Step& s = Add(Step::Kind::Fill);
    s.rect = dest;
    s.color = color;
    SignaturePainter sign;
    sign.FillRect(dest, color);
    s.signature = sign.Value();
}

void FrameRecorder::FillRoundedRect(const Rect& dest, float radius, Color color) {
    Step& s = Add(Step::Kind::RoundedFill);
    s.rect = dest;
    s.size = radius;
    s.color = color;
    SignaturePainter sign;
    sign.FillRoundedRect(dest, radius, color);
    s.signature = sign.Value();
}

void FrameRecorder::DrawStroke(const std::vector<Vec2>& points, float width, Color color) {
    Step& s = Add(Step::Kind::Stroke);
    s.points = points;
    s.size = width;
    s.color = color;
    SignaturePainter sign;
    sign.DrawStroke(points, width, color);
    s.signature = sign.Value();
}

// Other settings give another signature here, and FramePatch::Make then turns the whole frame
// down.
void FrameRecorder::MarkEffects(std::uint64_t settings) {
    Step& s = Add(Step::Kind::Effects);
    SignaturePainter sign;
    sign.Add(6);
    sign.Add(&settings, sizeof settings);
    s.signature = sign.Value();
}

// Compares signatures alone, up to the end of the shorter recording: A B C D against A B X D gives
// 2, even though D matches again.
std::size_t FrameRecorder::SamePrefix(const FrameRecorder& other) const {
    const std::size_t n = std::min(used, other.used);
    std::size_t i = 0;
    while (i < n && steps[i].signature == other.steps[i].signature) ++i;
    return i;
}

// Reads `name` and `size` according to the kind: size is a radius for a rounded fill and a width
// for a stroke.
void FrameRecorder::Play(const Step& step, Painter& painter) {
    switch (step.kind) {
    case Step::Kind::Sprite: painter.DrawSprite(step.name, step.sprite); break;
    case Step::Kind::Text: painter.DrawText(step.name, step.rect, step.text); break;
    case Step::Kind::Fill: painter.FillRect(step.rect, step.color); break;
    case Step::Kind::RoundedFill: painter.FillRoundedRect(step.rect, step.size, step.color); break;
    case Step::Kind::Stroke: painter.DrawStroke(step.points, step.size, step.color); break;
    case Step::Kind::Clear:
    case Step::Kind::Effects: break;
    }
}

} // namespace mz
