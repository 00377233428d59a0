#pragma once
// The level-complete panel's score pieces as the scoring shows them: the score and best-score
// labels and the star images with their full and empty sprites. Shared by the three level
// controllers.
#include <string>
#include <vector>

#include "core/ScoreView.h"
#include "platform/core/Object.h"

namespace mz {

class Image;
class Text;

class LevelScoreView : public ScoreView {
public:
    Ref<Text> scoreTxt;
    Ref<Text> bestScoreTxt;
    std::vector<Ref<Image>> stars;
    std::string fullStar = "star_full";
    std::string emptyStar = "star_empty";

    void ShowScore(float score) override;
    void ShowBestScore(float bestScore) override;
    void SetStar(int index, bool full) override;
    void ShowStar(int index, bool shown) override;
    int StarImageCount() const override { return static_cast<int>(stars.size()); }

private:
    Image* Star(int index) const;
};

} // namespace mz
