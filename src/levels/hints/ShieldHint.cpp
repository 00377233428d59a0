/*
 * Works out which rope swipe to show next and notices when the player has made it. While actions
 * remain, Track remembers when the latest press came and watches the cutter's total; a rise hands
 * that press time to MarkDone, from which the next swipe is then timed. Draw turns the chosen
 * action into a finger glide whose words depend on the shield's sideways velocity.
 */
#include "levels/hints/ShieldHint.h"

#include <cmath>
#include <string>

#include "levels/episode3/FaceShield.h"
#include "levels/episode3/RopeCutter.h"
#include "levels/hints/HintGlide.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"

namespace mz {

bool ShieldHint::Available() const {
    const FaceShield* c = controller.Get();
    return c && c->IsCountingTimer() && !c->Won() && !c->Lost() && !FaceShield::disablePausing;
}

float* ShieldHint::Countdown() { return controller ? &controller->counDTimer : nullptr; }

float ShieldHint::ShieldVelocityX() const {
    const auto* body = controller ? controller->GetComponent<Rigidbody2D>() : nullptr;
    return body ? body->Velocity().x : 0.0f;
}

std::string ShieldHint::WordsFor(int index, bool waiting, float shieldVelocityX) {
    // The first swipe is never described by a swing. For later ones, -0.5 reads as left and 0.1 is
    // too slow to name a side.
    if (index > 0 && std::fabs(shieldVelocityX) >= swingSpeed)
        return shieldVelocityX > 0.0f ? "Cut this rope when the shield swings right" : "Cut this rope when the shield swings left";
    return waiting ? "Cut this rope when the finger does" : "Cut this rope";
}

void ShieldHint::Track() {
    if (Input::GetMouseButtonDown(0)) {
        pressedAt = Clock();
        pressCounted = false;
    }
    const int cuts = cutter ? cutter->CutCount() : 0;
    // One press counts for at most one action, even if it cuts two ropes at once or another in a
    // later frame.
    if (cuts > cutsSeen && !pressCounted) {
        pressCounted = true;
        MarkDone(pressedAt);
    }
    cutsSeen = cuts;
}

HintGlide* ShieldHint::Draw(const DrawOrder& order) {
    const int index = order.index;
    const HintAction& a = actions[static_cast<std::size_t>(index)];
    const bool waiting = order.waiting;
    HintGlide* glide = Finger(SolutionActions::ToWorld(a.from), SolutionActions::ToWorld(a.to), WordsFor(index, waiting, ShieldVelocityX()), order.first);
    glide->seconds = std::min(order.seconds, swipeSeconds);
    glide->delay = order.delay;
    if (waiting) glide->passes = 1;
    // The shield's swing at the moment itself is what the words name.
    Ref<ShieldHint> self(this);
    // The velocity is read again here because the swing may have turned since the hint was asked
    // for.
    glide->atMoment = [self, index, waiting] {
        if (self) self->SetWords(WordsFor(index, waiting, self->ShieldVelocityX()));
    };
    return glide;
}

} // namespace mz
