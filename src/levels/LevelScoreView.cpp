/*
 * Writes scores and star pictures into the level-complete panel, passing over any label or image
 * the scene left unset.
 */
#include "levels/LevelScoreView.h"

#include "core/LevelScoring.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mz {

void LevelScoreView::ShowScore(float score) {
    if (scoreTxt) scoreTxt->text = LevelScoring::ScoreText(score);
}

void LevelScoreView::ShowBestScore(float bestScore) {
    if (bestScoreTxt) bestScoreTxt->text = LevelScoring::ScoreText(bestScore);
}

Image* LevelScoreView::Star(int index) const {
    // Indexes count from 0, so with three images index 3 gives null and the callers then change
    // nothing.
    if (index < 0 || index >= static_cast<int>(stars.size())) return nullptr;
    return stars[static_cast<std::size_t>(index)].Get();
}

void LevelScoreView::SetStar(int index, bool full) {
    if (Image* star = Star(index)) star->sprite = full ? fullStar : emptyStar;
}

void LevelScoreView::ShowStar(int index, bool shown) {
    if (Image* star = Star(index)) star->SetEnabled(shown);
}

} // namespace mz
