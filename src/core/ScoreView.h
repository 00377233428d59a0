#pragma once
// What the scoring of a won level shows on the level-complete panel. Each level controller adapts
// its own scene pieces (the score and best-score labels, the star images with their full and
// empty sprites) to this.
namespace mz {

class ScoreView {
public:
    virtual ~ScoreView() = default;
    // Scores arrive as whole seconds; LevelScoring::ScoreText gives the text to show.
    virtual void ShowScore(float score) = 0;
    virtual void ShowBestScore(float bestScore) = 0;
    // Gives star image `index` (0, 1, 2, ... in display order) the full or the empty sprite.
    virtual void SetStar(int index, bool full) = 0;
    virtual void ShowStar(int index, bool shown) = 0;
    // How many star images the panel has.
    virtual int StarImageCount() const = 0;
};

} // namespace mz
