/*
 * Turns a rope's links into smooth curves and paints them. Pieces walks the links from the hook
 * down: live links extend the current run of points, a missing or dying one closes it, and Smooth
 * rounds each closed run. Draw calls Pieces anew each time, so a cut shows at the next draw with
 * no state kept here.
 */
#include "levels/episode3/RopeCord.h"

#include "levels/episode3/Rope.h"
#include "levels/episode3/Weight.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"

namespace mz {
namespace {

// Catmull-Rom through the points, a few steps per span, so the cord bends softly at the hinges.
std::vector<Vec2> Smooth(const std::vector<Vec2>& p) {
    // Two points have no bend to round, so a short line comes back as it is.
    if (p.size() < 3) return p;
    std::vector<Vec2> out;
    const int steps = 4;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const Vec2 p0 = i == 0 ? p[i] : p[i - 1];
        const Vec2 p1 = p[i];
        const Vec2 p2 = p[i + 1];
        // An end span has no neighbour beyond it, so its own end point stands in for the missing
        // one.
        const Vec2 p3 = i + 2 < p.size() ? p[i + 2] : p[i + 1];
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            const float t2 = t * t;
            const float t3 = t2 * t;
            out.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) * 0.5f);
        }
    }
    // The steps stop at t = 0.75, so the last point is added by hand: 3 points give 2 * 4 + 1 = 9.
    out.push_back(p.back());
    return out;
}

// The link's top hinge (sign 1) or its bottom end (sign -1): its hinge anchor sits at the top.
Vec2 LinkEnd(const GameObject* link, float sign) {
    const auto* hinge = link->GetComponent<HingeJoint2D>();
    const float h = hinge ? hinge->Anchor().y : 0.125f;
    return link->transform.TransformPoint({0.0f, sign * h});
}

} // namespace

std::vector<std::vector<Vec2>> RopeCord::Pieces() const {
    std::vector<std::vector<Vec2>> pieces;
    if (!rope) return pieces;
    const auto& links = rope->Links();
    std::vector<Vec2> piece;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const GameObject* link = links[i].Get();
        if (!link || link->destroyRequested) {
            if (piece.size() >= 2) pieces.push_back(Smooth(piece));
            piece.clear();
            continue;
        }
        // Only the first link starts at the hook; a piece below a cut starts at the top of its own
        // first link.
        if (piece.empty()) {
            if (i == 0 && rope->hook) piece.push_back(rope->hook->gameObject->transform.Position());
            else piece.push_back(LinkEnd(link, 1.0f));
        }
        piece.push_back(LinkEnd(link, -1.0f));
        if (i + 1 == links.size() && rope->weight && !rope->weight->gameObject->destroyRequested)
            piece.push_back(rope->weight->transform().Position());
    }
    // A run holds either no point or at least two, so this test just leaves out empty runs.
    if (piece.size() >= 2) pieces.push_back(Smooth(piece));
    return pieces;
}

void RopeCord::Draw(Painter& painter, const Camera& camera) const {
    for (const std::vector<Vec2>& world : Pieces()) {
        std::vector<Vec2> screen;
        screen.reserve(world.size());
        for (Vec2 p : world) screen.push_back(camera.WorldToScreenPoint(p));
        const float ppu = camera.PixelsPerUnit();
        // The outline goes first and the cord covers its middle: 0.09 + 2 * 0.025 = 0.14 units
        // against 0.09.
        painter.DrawStroke(screen, (width + 2.0f * outline) * ppu, outlineColor);
        painter.DrawStroke(screen, width * ppu, cordColor);
    }
}

} // namespace mz
