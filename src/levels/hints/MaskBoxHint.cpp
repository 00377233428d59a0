/*
 * Follows the player through a list of slides and throws, and draws the hint for a given action.
 * Start() ties each slide to a platform, LateUpdate() watches presses and the ball, and Track()
 * uses what was watched to mark the next action done. A throw that misses is reopened so it can be
 * hinted again. Draw() builds the finger, plus an outline around a platform or aiming dots for a
 * throw.
 */
#include "levels/hints/MaskBoxHint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "levels/episode2/Ball.h"
#include "levels/episode2/EP2DragHorizontal.h"
#include "levels/episode2/FaceMaskBox.h"
#include "levels/episode2/GameManager.h"
#include "levels/episode2/MovingAnchor.h"
#include "levels/hints/HintGlide.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {
namespace {

} // namespace

void MaskBoxHint::Start() {
    // A moving anchor anywhere in the scene puts the throws on the scene clock, see
    // OnSceneClock().
    clockedThrows = false;
    for (GameObject* o : Engine::Get().Objects())
        if (o->GetComponent<MovingAnchor>()) clockedThrows = true;
    for (GameObject* o : Engine::Get().Objects())
        if (auto* p = o->GetComponent<EP2DragHorizontal>()) platforms.push_back({p, o->transform.Position()});
    // Each slide presses the platform nearest to its press point.
    for (const HintAction& a : actions) {
        int found = -1;
        if (a.kind == HintAction::Kind::Slide) {
            const Vec2 at = SolutionActions::ToWorld(a.from);
            float best = 1e9f;
            for (std::size_t i = 0; i < platforms.size(); ++i) {
                const float d = Vec2::Distance(at, platforms[i].start);
                if (d < best) {
                    best = d;
                    found = static_cast<int>(i);
                }
            }
        }
        // One entry per action, -1 for throws and for slides without a platform, so action indices
        // can be used here directly.
        slidePlatform.push_back(found);
    }
}

// Null for an index out of range, an action without a platform, or a platform that no longer
// exists.
EP2DragHorizontal* MaskBoxHint::PlatformOf(int index) const {
    if (index < 0 || index >= static_cast<int>(slidePlatform.size())) return nullptr;
    const int p = slidePlatform[static_cast<std::size_t>(index)];
    return p < 0 ? nullptr : platforms[static_cast<std::size_t>(p)].platform.Get();
}

bool MaskBoxHint::Available() const {
    const FaceMaskBox* c = controller.Get();
    return c && c->isCountingTimer && !FaceMaskBox::disablePausing && !c->Lost();
}

// Null without a controller.
float* MaskBoxHint::Countdown() { return controller ? &controller->counDTimer : nullptr; }

// The first action is always on the scene clock; later ones are only if they are throws in a scene
// with a moving anchor.
bool MaskBoxHint::OnSceneClock(int index) const {
    return index == 0 || (clockedThrows && actions[static_cast<std::size_t>(index)].kind == HintAction::Kind::Throw);
}

bool MaskBoxHint::ThrowFollows(int index) const {
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < actions.size(); ++i)
        if (actions[i].kind == HintAction::Kind::Throw) return true;
    return false;
}

void MaskBoxHint::LateUpdate() {
    // While the launcher is armed any press aims, a press on the bulb too, and would drop the
    // ball: the bulb steps aside until the throw is made.
    const bool aiming = launcher && launcher->Enabled();
    if (button && button->ActiveSelf() == aiming) button->SetActive(!aiming);
    // Presses on the platforms, whichever action is next.
    for (Watched& w : platforms) {
        const bool held = w.platform && w.platform->isBeingHeldH;
        // Only the start of a press sets the time; Track() later reports it as the moment of the
        // slide.
        if (held && !w.held) w.pressedAt = Clock();
        w.held = held;
    }
    SolutionHint::LateUpdate();
    const bool nowFlying = ball && ball->ThrowUnderWay();
    // `flying` is renewed after the base update, so until here it holds the last frame's value.
    // Track() needs that difference to recognise the frame in which the ball is let go.
    if (flying && !nowFlying) downSince = Clock();
    flying = nowFlying;
    // Every throw made, the ball down a while and the box still hangs: the last throw missed.
    if (!controller || controller->Released() || nowFlying || FaceMaskBox::disablePausing || Clock() - downSince < missedAfter) return;
    // Looks for the last throw of the list and reopens it only if it was already counted as done.
    for (int i = static_cast<int>(actions.size()) - 1; i >= 0; --i)
        if (actions[static_cast<std::size_t>(i)].kind == HintAction::Kind::Throw) {
            if (i < Done()) Reopen(i);
            break;
        }
}

// Needs an action still to do, since Done() is used as an index without a check.
void MaskBoxHint::Track() {
    const int next = Done();
    const HintAction& a = actions[static_cast<std::size_t>(next)];
    if (a.kind == HintAction::Kind::Throw) {
        // The ball has just been let go.
        if (ball && ball->ThrowUnderWay() && !flying) MarkDone(Clock());
        return;
    }
    EP2DragHorizontal* platform = PlatformOf(next);
    // A slide with no platform to watch counts as done, or it would hold up all the actions after
    // it.
    if (!platform) {
        MarkDone(Clock());
        return;
    }
    const Watched& w = platforms[static_cast<std::size_t>(slidePlatform[static_cast<std::size_t>(next)])];
    // A platform passing over its target while still held does not count; it has to be let go
    // there.
    if (w.held) return;
    if (Vec2::Distance(platform->transform().Position(), SlideTarget(next)) <= slideTolerance) MarkDone(w.pressedAt);
}

// Applies the solution's displacement to the platform's starting place, so the grip point drops
// out: start x 1.0 with a drag from 1.2 to 3.2 gives 3.0.
Vec2 MaskBoxHint::SlideTarget(int index) const {
    const HintAction& a = actions[static_cast<std::size_t>(index)];
    const int p = slidePlatform[static_cast<std::size_t>(index)];
    const Vec2 start = p < 0 ? Vec2{} : platforms[static_cast<std::size_t>(p)].start;
    return start + SolutionActions::ToWorld(a.to) - SolutionActions::ToWorld(a.from);
}

HintGlide* MaskBoxHint::Draw(const DrawOrder& order) {
    const int index = order.index;
    const HintAction& a = actions[static_cast<std::size_t>(index)];
    Vec2 from = SolutionActions::ToWorld(a.from);
    Vec2 to = SolutionActions::ToWorld(a.to);
    const bool timed = order.waiting;
    const bool first = order.first;
    const float delay = order.delay;
    const float seconds = order.seconds;
    if (a.kind == HintAction::Kind::Slide) {
        EP2DragHorizontal* platform = PlatformOf(index);
        if (platform) {
            // The finger takes the platform where it stands now, at the solution's grip, to
            // where the solution leaves it.
            const Vec2 grip = from - platforms[static_cast<std::size_t>(slidePlatform[static_cast<std::size_t>(index)])].start;
            // The same grip offset is added at both ends, so the finger stays on one spot of the
            // platform even if the player has already moved it.
            from = platform->transform().Position() + grip;
            to = SlideTarget(index) + grip;
        }
        std::string text = ThrowFollows(index) ? "Slide this platform first" : timed ? "Slide this platform when the finger does" : "Slide this platform now";
        HintGlide* glide = Finger(from, to, text, first);
        glide->seconds = seconds;
        glide->delay = delay;
        // A timed move has one right moment, so the finger shows it once and does not repeat it
        // late.
        if (timed) glide->passes = 1;
        if (platform) {
            const auto* art = platform->GetComponent<SpriteRenderer>();
            GameObject* outline = GameObject::Create("hintOutline");
            outline->transform.SetPosition(platform->transform().Position());
            outline->transform.SetRotation(platform->transform().Rotation());
            outline->sortingOrder = HintGlide::sortingOrder;
            // Slightly larger than the platform's picture so that it shows around the edge; a
            // platform without a sprite gets a default size.
            outline->AddComponent<SpriteRenderer>("hint_outline", (art ? art->size : Vec2{2.0f, 0.5f}) + Vec2{0.12f, 0.12f});
            glide->companions.emplace_back(outline);
        }
        return glide;
    }
    // A throw: the drag ends as the ball should fly, so the glide starts one pass before.
    const std::string text = timed ? "Tap the throw button, pull back like the finger and let go when it does"
                                   : "Tap the throw button, then pull back like the finger and let go";
    HintGlide* glide = Finger(from, to, text, first);
    glide->seconds = seconds;
    // With a delay of 2.0 s and a pass of 0.9 s the finger starts at 1.1 s and ends the pull at
    // 2.0 s. A delay shorter than the pass starts it at once.
    glide->delay = std::max(0.0f, delay - glide->seconds);
    if (timed) glide->passes = 1;
    if (!ball || !launcher) return glide;
    // The aiming dots of this throw, as the launcher would show them.
    const Vec2 start = ball->pos();
    // The ball flies opposite to the pull, faster the longer the pull is.
    const Vec2 velocity = (from - to) * launcher->pushForce;
    const float g = Physics2D::gravity.Length();
    const float step = Time::fixedDeltaTime;
    for (int k = 0; k < dots; ++k) {
        const float t = static_cast<float>(k + 1) * dotSpacing;
        // The extra `step` matches gravity added once per fixed step before the ball moves. After
        // n steps of length h the drop is g * h * h * n * (n + 1) / 2, which equals this term for
        // t = n * h; the plain parabola would lie a little higher. Gravity is taken to point
        // straight down.
        const Vec2 at{start.x + velocity.x * t, start.y + velocity.y * t - 0.5f * g * t * (t + step)};
        GameObject* dot = GameObject::Create("hintDot");
        dot->transform.SetPosition(at);
        dot->sortingOrder = HintGlide::sortingOrder;
        // Dots shrink along the path but not below 0.35 of full size, so the far ones stay
        // visible.
        const float scale = std::max(0.35f, 1.0f - static_cast<float>(k) / static_cast<float>(dots));
        auto* art = dot->AddComponent<SpriteRenderer>("aim_dot", Vec2{0.25f * scale, 0.25f * scale});
        art->color = Color{255, 221, 87, 235};
        // As companions the dots are destroyed together with the finger.
        glide->companions.emplace_back(dot);
    }
    return glide;
}

} // namespace mz
