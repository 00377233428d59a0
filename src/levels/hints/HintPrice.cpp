/*
 * Takes a hint's price off the caller's countdown and briefly shows the penalty label.
 */
#include "levels/hints/HintPrice.h"

#include <algorithm>

namespace mz {

float HintPrice::After(float countdown) { return std::max(floor, countdown - price); }

void HintPrice::Charge(float& countdown) {
    countdown = After(countdown);
    // Otherwise the wait of an earlier charge would hide the label too soon.
    StopAllCoroutines();
    StartCoroutine(ShowPenalty());
}

Sequence HintPrice::ShowPenalty() {
    if (!hintPenalty) co_return;
    hintPenalty->SetActive(true);
    co_await WaitForSeconds{shownSeconds};
    if (hintPenalty) hintPenalty->SetActive(false);
}

} // namespace mz
