/*
 * Turns an outline into Box2D polygon shapes, which must be convex and have few corners.
 * CreateFixtures shifts the points by the offset and hands them to ConvexPieces, which tidies
 * them, refuses crossing edges, and then keeps a convex outline (fanned if it is large) or cuts a
 * concave one into triangles and glues these back together. The helpers after the tidying rely on
 * counter-clockwise order, so it has to come first. Only the finished pieces are mapped through
 * the frame, and those too small for Box2D are dropped there.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

namespace mz {
namespace {

using Outline = std::vector<Vec2>;

constexpr float kTiny = 1e-7f;

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a. For (0,0), (1,0), (0,1) it is 1; with the last two swapped it is -1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Sums the cross product of each edge's ends, so counter-clockwise outlines come out positive and
// clockwise ones negative. Each edge of the default unit square adds 0.5, and half of the total 2
// is 1.
float SignedArea(const Outline& p) {
    float area = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i];
        const Vec2 b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Expects counter-clockwise order, where a right turn means a dent. Straight corners pass.
bool IsConvex(const Outline& p) {
    for (std::size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -kTiny) return false;
    return true;
}

// Each segment must have its ends strictly on opposite sides of the other, so segments that merely
// touch or lie along one another do not count as crossing.
bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > kTiny && d2 < -kTiny) || (d1 < -kTiny && d2 > kTiny)) &&
           ((d3 > kTiny && d4 < -kTiny) || (d3 < -kTiny && d4 > kTiny));
}

// Compares each pair of edges that share no corner; j starts at i + 2 because consecutive edges
// always meet. With four corners that leaves the pairs 0-2 and 1-3.
bool IsSimple(const Outline& p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // neighbours through the closing edge
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

// Points on the border count as inside, so a corner touching a candidate ear also blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= -kTiny && Cross(b, c, p) >= -kTiny && Cross(c, a, p) >= -kTiny;
}

// Ear clipping of a simple counter-clockwise outline.
std::vector<Outline> Triangulate(const Outline& p) {
    std::vector<Outline> out;
    std::vector<std::size_t> left(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) left[i] = i;
    while (left.size() > 3) {
        bool clipped = false;
        const std::size_t m = left.size();
        for (std::size_t i = 0; i < m && !clipped; ++i) {
            const Vec2 a = p[left[(i + m - 1) % m]], b = p[left[i]], c = p[left[(i + 1) % m]];
            // A reflex or straight corner cannot be an ear.
            if (Cross(a, b, c) <= kTiny) continue;
            bool empty = true;
            for (std::size_t k = 0; k < m && empty; ++k) {
                const Vec2 q = p[left[k]];
                // The ear's own corners are told by position rather than index, so another corner
                // at the same place does not block it either.
                if (q == a || q == b || q == c) continue;
                if (InTriangle(q, a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // Without an ear the loop would never end. The empty result travels through ConvexPieces
        // and ends as a collider without a shape.
        if (!clipped) return {};
    }
    out.push_back({p[left[0]], p[left[1]], p[left[2]]});
    return out;
}

// Joins two counter-clockwise pieces that share an edge, when the result stays convex and small.
bool TryMerge(const Outline& x, const Outline& y, Outline& merged) {
    for (std::size_t i = 0; i < x.size(); ++i) {
        const Vec2 a = x[i], b = x[(i + 1) % x.size()];
        for (std::size_t j = 0; j < y.size(); ++j) {
            if (!(y[j] == b && y[(j + 1) % y.size()] == a)) continue;
            Outline r;
            // The result is x up to a, then y without the shared edge, then x from b on. Both
            // shared corners are kept once, so two triangles give 3 + 3 - 2 = 4 corners.
            for (std::size_t k = 0; k <= i; ++k) r.push_back(x[k]);
            for (std::size_t k = 2; k < y.size(); ++k) r.push_back(y[(j + k) % y.size()]);
            for (std::size_t k = i + 1; k < x.size(); ++k) r.push_back(x[k]);
            if (r.size() > static_cast<std::size_t>(b2_maxPolygonVertices) || !IsConvex(r)) return false;
            merged = std::move(r);
            return true;
        }
    }
    return false;
}

// Without repeated or straight-line corners, counter-clockwise; empty without area.
Outline Clean(const std::vector<Vec2>& outline) {
    Outline p;
    for (Vec2 v : outline)
        if (p.empty() || (v - p.back()).Length() > 1e-6f) p.push_back(v);
    while (p.size() > 1 && (p.front() - p.back()).Length() <= 1e-6f) p.pop_back();
    if (p.size() < 3 || std::fabs(SignedArea(p)) < 1e-6f) return {};
    if (SignedArea(p) < 0.0f) std::reverse(p.begin(), p.end());
    // After an erase the index stays, as the next corner has moved into its place. Three corners
    // are always left.
    for (std::size_t i = 0; i < p.size() && p.size() > 3;) {
        const std::size_t n = p.size();
        if (std::fabs(Cross(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) <= kTiny)
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    return p;
}

} // namespace

std::vector<std::vector<Vec2>> PolygonCollider2D::ConvexPieces(const std::vector<Vec2>& outline) {
    Outline p = Clean(outline);
    if (p.empty()) return {};
    if (!IsSimple(p)) return {};
    std::vector<Outline> pieces;
    if (IsConvex(p)) {
        if (p.size() <= static_cast<std::size_t>(b2_maxPolygonVertices)) return {p};
        // A fan of pieces of at most eight corners around the first one.
        for (std::size_t start = 1; start + 1 < p.size(); start += b2_maxPolygonVertices - 2) {
            // Neighbouring pieces share a spoke from the first corner. With ten corners the pieces
            // are 0,1-7 (eight corners) and 0,7-9 (four).
            Outline piece{p[0]};
            for (std::size_t k = start; k < p.size() && k <= start + b2_maxPolygonVertices - 2; ++k) piece.push_back(p[k]);
            pieces.push_back(std::move(piece));
        }
        return pieces;
    }
    pieces = Triangulate(p);
    for (bool joined = true; joined;) {
        // The search starts over after each merge, since the joined piece may now fit one that was
        // refused before. Each merge removes a piece, so this ends.
        joined = false;
        for (std::size_t i = 0; i < pieces.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < pieces.size() && !joined; ++j) {
                Outline merged;
                if (TryMerge(pieces[i], pieces[j], merged)) {
                    pieces[i] = std::move(merged);
                    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
            }
    }
    return pieces;
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> outline) {
    if (points == outline) return;
    points = std::move(outline);
    Refresh();
}

void PolygonCollider2D::CreateFixtures(const Frame& frame, b2FixtureDef& def) {
    Outline shifted;
    for (Vec2 v : points) shifted.push_back(v + Offset());
    const std::vector<Outline> pieces = ConvexPieces(shifted);
    if (pieces.empty()) {
        WarnShape("the polygon outline has no area or crosses itself; no shape");
        return;
    }
    // Tested on the outline, not on the number of pieces: a convex one with more than eight
    // corners is also split, but gives no warning.
    if (!IsConvex(Clean(shifted)))
        WarnShape("the polygon outline is concave; split into " + std::to_string(pieces.size()) + " convex pieces");
    for (const Outline& piece : pieces) {
        b2Vec2 mapped[b2_maxPolygonVertices];
        const int32 n = static_cast<int32>(piece.size());
        for (int32 i = 0; i < n; ++i) mapped[i] = ToB2(frame.Map(piece[static_cast<std::size_t>(i)]));
        // Box2D welds corners closer than half a slop and silently makes a unit box of what is left
        // when fewer than three remain; such a sliver is skipped instead.
        Outline check;
        for (int32 i = 0; i < n; ++i) check.push_back(FromB2(mapped[i]));
        // The sign is ignored because the frame may mirror the piece; Box2D orders the corners
        // itself when it builds the hull.
        if (std::fabs(SignedArea(check)) < b2_linearSlop * b2_linearSlop) continue;
        bool apart = true;
        for (int32 i = 0; i < n && apart; ++i)
            for (int32 j = i + 1; j < n && apart; ++j)
                if (b2Distance(mapped[i], mapped[j]) < b2_linearSlop) apart = false;
        if (!apart) continue;
        b2PolygonShape shape;
        shape.Set(mapped, n);
        AddFixture(def, shape);
    }
    // Single slivers are skipped silently; only a collider left with nothing is reported.
    if (!HasShape()) WarnShape("the polygon is too small at this scale; no shape");
}

} // namespace mz
