/*
 * Places the next actions of a solution on the scene's clock and shows them. Update runs that
 * clock, and LateUpdate calls the episode's Track, which reports progress through MarkDone.
 * ShowHint starts from the last recorded moment, works out when each action of the step is due and
 * asks Draw for its finger. `done` and `doneAt` must stay in step, since the moment of the next
 * action is counted from the entry before it.
 */
#include "levels/hints/SolutionHint.h"

#include <algorithm>

#include "levels/hints/HintControls.h"
#include "levels/hints/HintGlide.h"
#include "levels/hints/HintPrice.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace mz {

int SolutionHint::NextAction() const { return done < static_cast<int>(actions.size()) ? done : -1; }

// An action that ends at 2.0 is joined by one starting at 3.0, a gap of 1.0, but not by one
// starting at 3.5.
int SolutionHint::StepEnd(int first) const {
    int last = first;
    while (last + 1 < static_cast<int>(actions.size()) &&
           actions[static_cast<std::size_t>(last + 1)].startSeconds - actions[static_cast<std::size_t>(last)].endSeconds < chainGap)
        ++last;
    return last;
}

// Needs an index of at least 1. With keys 2.0 and 3.5 and the previous action made at 4.0, the
// moment is 5.5. An action on the scene's clock is also never due before its own key: made at 1.0,
// the previous one gives 3.5, not 2.5.
float SolutionHint::MomentAfter(int index, float previousMoment) const {
    const HintAction& a = actions[static_cast<std::size_t>(index)];
    const HintAction& before = actions[static_cast<std::size_t>(index - 1)];
    const float after = previousMoment + (a.keySeconds - before.keySeconds);
    return OnSceneClock(index) ? std::max(a.keySeconds, after) : after;
}

void SolutionHint::ShowHint() {
    const int next = NextAction();
    if (!Available() || next < 0 || Time::TimeScale() == 0.0f) {
        Log::Info("No hint now");
        return;
    }
    // Fingers left from an earlier hint are ended before new ones are drawn; a handle may already
    // be empty.
    for (Ref<HintGlide>& f : fingers)
        if (f) f->Finish();
    fingers.clear();
    shown.clear();
    ++hintsShown;

    const int last = StepEnd(next);
    float moment = actions[static_cast<std::size_t>(next)].keySeconds;
    if (next > 0 && next - 1 < static_cast<int>(doneAt.size())) moment = MomentAfter(next, doneAt[static_cast<std::size_t>(next - 1)]);
    float previousEnd = 0.0f; // seconds from now until the step's last finger so far ends
    for (int k = next; k <= last; ++k) {
        const HintAction& a = actions[static_cast<std::size_t>(k)];
        if (k > next) moment = MomentAfter(k, moment);
        // The action's first line comes this long before its moment, and not before now.
        const float soonest = clock + (a.keySeconds - a.startSeconds);
        const bool waiting = moment > soonest + waitingSlack;
        // A moment that is already past moves to the soonest possible one. Later actions of the
        // step are counted from this value, so they shift with it and keep their gaps.
        moment = std::max(moment, soonest);
        const float start = moment - (a.keySeconds - a.startSeconds);
        shown.push_back({k, start});
        // A finger of a step of several actions must be done before the next one begins.
        float seconds = HintGlide::passSeconds;
        if (k < last) {
            const HintAction& after = actions[static_cast<std::size_t>(k + 1)];
            // The glide gets the action's own length or the time to the next action's start less
            // the rest, whichever is longer, but no more than a normal pass.
            seconds = std::min(HintGlide::passSeconds, std::max(a.endSeconds - a.startSeconds, after.startSeconds - a.startSeconds - HintGlide::restSeconds));
        }
        HintGlide* glide = Draw({k, std::max(0.0f, moment - clock), seconds, k == next, waiting});
        if (!glide) continue;
        if (last > next) {
            glide->passes = 1;
            if (k < last) glide->rest = 0.0f;
            // One finger at a time: a glide that would begin before the one before it ends is
            // made shorter, keeping its end.
            if (glide->delay < previousEnd) {
                // If the previous finger ends at 1.0, a glide with delay 0.8 and length 0.5
                // becomes delay 1.0 and length 0.3. One ending at 1.1 starts at 0.95 instead,
                // overlapping a little so that it keeps its shortest length.
                const float end = glide->delay + glide->seconds;
                glide->delay = std::min(previousEnd, end - shortestGlide);
                glide->seconds = end - glide->delay;
            }
            previousEnd = glide->delay + glide->seconds;
        }
        // The words stay until the step's last finger goes.
        if (k < last) glide->label = Ref<GameObject>{};
        fingers.emplace_back(glide);
    }
    // Charged once for the whole step, however many actions it shows; a refused hint has returned
    // before this.
    if (cost)
        if (float* countdown = Countdown()) cost->Charge(*countdown);
}

void SolutionHint::BuildControls(GameObject* playArea) {
    Ref<SolutionHint> self(this);
    const HintControlParts parts = HintControls::Build(playArea, [self] { if (self) self->ShowHint(); });
    cost = parts.price;
    button = parts.button->gameObject;
    card = parts.card;
    words = parts.words;
}

void SolutionHint::Update() {
    // The first Update adds no time, so the scene's first frame is 0, as in the solution's times.
    if (!clockStarted) {
        clockStarted = true;
        return;
    }
    clock += Time::deltaTime;
}

void SolutionHint::LateUpdate() {
    if (done < static_cast<int>(actions.size())) Track();
}

void SolutionHint::MarkDone(float momentSeconds) {
    // Trimmed to `done` entries first, so that entry i is the moment of action i.
    doneAt.resize(static_cast<std::size_t>(done));
    doneAt.push_back(momentSeconds);
    ++done;
}

void SolutionHint::Reopen(int index) {
    // The clamp lets this only lower the count: with 3 done, an index of 5 leaves 3.
    done = std::clamp(index, 0, done);
    doneAt.resize(static_cast<std::size_t>(done));
}

void SolutionHint::SetWords(const std::string& text) {
    if (words) words->text = text;
    if (card) card->SetActive(!text.empty());
}

HintGlide* SolutionHint::Finger(Vec2 fromWorld, Vec2 toWorld, const std::string& text, bool first) {
    HintGlide* glide = HintGlide::Create(fromWorld, toWorld);
    glide->label = card;
    if (first) {
        SetWords(text);
    } else {
        // A later action of the step: its finger and words come at its moment.
        glide->hiddenUntilMoment = true;
        Ref<SolutionHint> self(this);
        glide->atMoment = [self, text] {
            if (self) self->SetWords(text);
        };
    }
    return glide;
}

} // namespace mz
