#pragma once
// The hint of a level whose `solution` is a few timed actions (episodes 2 and 3): it shows the
// next action of the solution that the player has not yet done, drawn by the finger picture with
// a short text, at that action's moment. The moment is the solution's own: counted from the
// scene's start for the first action (and for any action the episode ties to the scene's clock),
// else the solution's gap after the previous action, counted from when the player made it. A
// moment already past is now. Actions the solution makes in quick succession (less than
// `chainGap` from the end of one to the start of the next, too quick to ask again in between) are
// one step: one hint shows them all, each at its moment. A hint costs its price off the countdown
// and is refused while the countdown does not run.
#include <string>
#include <vector>

#include "levels/hints/SolutionActions.h"
#include "platform/core/GameObject.h"

namespace mz {

class HintGlide;
class HintPrice;
class Text;

class SolutionHint : public Component {
public:
    static constexpr float chainGap = 1.5f; // seconds
    // The shortest glide of an action in a step of several (seconds).
    static constexpr float shortestGlide = 0.15f;

    // One action of the hint being shown and the scene time its first line should come at.
    struct Step {
        int action = 0;
        float start = 0.0f; // seconds of the scene clock
    };

    // The actions of the level's solution, read from the level file as the scene is built.
    std::vector<HintAction> actions;
    Ref<HintPrice> cost;
    // The light-bulb button.
    Ref<GameObject> button;
    // The card of the hint's words and its text.
    Ref<GameObject> card;
    Ref<Text> words;

    // The hint control's handler.
    void ShowHint();
    // Builds the hint control in the HUD's play area, bound to this hint, with its price and words.
    void BuildControls(GameObject* playArea);

    // The action the next hint begins with, or -1 when none is left.
    virtual int NextAction() const;
    // The last action of the step that begins with `first`.
    int StepEnd(int first) const;
    // How many of the solution's actions the player has made, in order.
    int Done() const { return done; }
    // When the player made each of them (seconds of the scene clock at its moment).
    const std::vector<float>& DoneAt() const { return doneAt; }
    // Seconds of scaled time since the scene's first frame.
    float Clock() const { return clock; }
    // The actions the last hint showed.
    const std::vector<Step>& Shown() const { return shown; }
    // How many hints have been shown.
    int HintsShown() const { return hintsShown; }

    void Update() override;
    void LateUpdate() override;

protected:
    // The countdown runs and the level has not ended.
    virtual bool Available() const = 0;
    // The countdown the price is taken off.
    virtual float* Countdown() = 0;
    // Watches the player: calls MarkDone when the next action has been made.
    virtual void Track() = 0;
    // The action's moment follows the scene's clock rather than the action before it.
    virtual bool OnSceneClock(int index) const { return index == 0; }
    // What Draw is to show of one action.
    struct DrawOrder {
        int index = 0;
        float delay = 0.0f;   // seconds until the action's moment
        float seconds = 0.0f; // the most one glide may take
        bool first = true;    // it begins the step: its words show at once, else at its moment
        bool waiting = false; // its moment is well ahead: the player has to wait for it
    };
    // Draws the action as the finger, resting until its moment, then gliding.
    virtual HintGlide* Draw(const DrawOrder& order) = 0;
    // The player waits for a moment this much later than the soonest an action could be made.
    static constexpr float waitingSlack = 0.25f; // seconds

    void MarkDone(float momentSeconds);
    // Counts the actions from `index` on as not made again (a throw that missed).
    void Reopen(int index);
    // The finger of an action of the hint being shown, with its words.
    HintGlide* Finger(Vec2 fromWorld, Vec2 toWorld, const std::string& text, bool first);
    void SetWords(const std::string& text);

private:
    // The moment of action `index` (its key, seconds of the scene clock) after the one before it.
    float MomentAfter(int index, float previousMoment) const;

    std::vector<Ref<HintGlide>> fingers;
    int done = 0;
    std::vector<float> doneAt;
    float clock = 0.0f;
    bool clockStarted = false;
    std::vector<Step> shown;
    int hintsShown = 0;
};

} // namespace mz
