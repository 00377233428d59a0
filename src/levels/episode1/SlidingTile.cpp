#include "levels/episode1/SlidingTile.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

namespace mz {
namespace {
// Closer than this to its cell, a gliding tile is there, world units.
constexpr float kThere = 1e-4f;
// Let go this close to its cell, a tile rests on it at once, world units (3 px on a phone).
constexpr float kNear = 0.05f;
// A glide step that carries the tile less than this share of its way is stopped by something.
constexpr float kBlockedShare = 0.3f;
// Physics steps a tile stays dynamic on its cell before it rests, so that a contact with what it
// now touches (the red button) begins.
constexpr int kLandingSteps = 2;
} // namespace

void SlidingTile::Start() {
    r = GetComponent<Rigidbody2D>();
    home = transform().Position();
    // Every tile does this, so the tiles stay put until the start countdown releases play.
    followSwitch = false;
}

Vec2 SlidingTile::NearestCell(Vec2 point) const {
    return {home.x + std::round(point.x - home.x), home.y + std::round(point.y - home.y)};
}

Vec2 SlidingTile::FingerInWorld() const {
    Camera* cam = Camera::Main();
    return cam ? cam->ScreenToWorldPoint(Input::MousePosition()) : transform().Position();
}

void SlidingTile::Hold() {
    isBeingHeld = true;
    phase = Phase::Resting;
    if (r) r->SetBodyType(BodyType::Dynamic);
}

void SlidingTile::OnMouseDown() {
    grabOffset = FingerInWorld() - transform().Position();
    Hold();
}

void SlidingTile::OnMouseDrag() {
    if (!isBeingHeld) grabOffset = FingerInWorld() - transform().Position();
    Hold();
}

void SlidingTile::OnMouseUp() {
    isBeingHeld = false;
    const Vec2 at = transform().Position();
    // Where the finger was taking the tile; a tile the finger may not move stays on its own cell.
    Vec2 aim = followSwitch ? FingerInWorld() - grabOffset : at;
    // The tile is held to its axis: only that axis of the aim counts.
    if (r && (r->Constraints() & RigidbodyConstraints2D::FreezePositionX) != 0u) aim.x = at.x;
    if (r && (r->Constraints() & RigidbodyConstraints2D::FreezePositionY) != 0u) aim.y = at.y;
    settleTarget = NearestCell(aim);
    if (r && r->bodyType() == BodyType::Dynamic && Vec2::Distance(at, settleTarget) > kNear) {
        phase = Phase::Gliding;
        lastPosition = at;
        expectedStep = 0.0f;
    } else {
        Rest();
    }
}

void SlidingTile::Rest() {
    phase = Phase::Resting;
    if (!r) return;
    r->SetVelocity({});
    r->SetBodyType(BodyType::Static);
    const Vec2 cell = NearestCell(transform().Position());
    if (transform().Position() != cell) transform().SetPosition(cell);
}

void SlidingTile::Glide() {
    if (r->bodyType() != BodyType::Dynamic) {
        // Something else stopped the tile (the win makes the red tile static): it rests on its cell.
        Rest();
        return;
    }
    const Vec2 at = transform().Position();
    if (phase == Phase::Landing) {
        r->SetVelocity({});
        if (--landingSteps <= 0) Rest();
        return;
    }
    const float moved = Vec2::Distance(at, lastPosition);
    if (expectedStep > 0.0f && moved < expectedStep * kBlockedShare) {
        // A wall or another tile is in the way: the tile settles on the cell where it stopped.
        const Vec2 stopped = NearestCell(at);
        if (stopped == settleTarget || Vec2::Distance(at, stopped) < 0.05f) {
            settleTarget = stopped;
            if (at != stopped) transform().SetPosition(stopped);
            phase = Phase::Landing;
            landingSteps = kLandingSteps;
            r->SetVelocity({});
            return;
        }
        settleTarget = stopped;
    }
    const Vec2 way = settleTarget - at;
    const float distance = way.Length();
    const float step = Time::fixedDeltaTime;
    if (distance <= kThere) {
        if (at != settleTarget) transform().SetPosition(settleTarget);
        r->SetVelocity({});
        phase = Phase::Landing;
        landingSteps = kLandingSteps;
        return;
    }
    const float speed = std::max(distance * followGain, settleMinSpeed);
    if (speed * step >= distance) {
        // The last step lands on the cell.
        r->SetVelocity(way / step);
        expectedStep = distance;
    } else {
        r->SetVelocity(way * (speed / distance));
        expectedStep = speed * step;
    }
    lastPosition = at;
}

void SlidingTile::FixedUpdate() {
    if (!r) return;
    if (isBeingHeld) {
        if (!followSwitch) return;
        const Vec2 wanted = FingerInWorld() - grabOffset;
        r->SetVelocity((wanted - transform().Position()) * followGain);
        return;
    }
    if (phase != Phase::Resting) Glide();
}

} // namespace mz
