/*
 * Fills one set of rules per episode, holding what differs between them: scene names, pointers to
 * the level scripts' flags, the resets for each way out, and the best scores. The flags are static
 * and so outlive a level, which is why the ways out reset them. For hands out the finished sets by
 * episode number.
 */
#include "ui/level/EpisodeMenuRules.h"

#include "core/DataManager.h"
#include "levels/episode1/RedButton.h"
#include "levels/episode2/EP2DragHorizontal.h"
#include "levels/episode2/FaceMaskBox.h"
#include "levels/episode2/MovingAnchor.h"
#include "levels/episode3/FaceShield.h"
#include "levels/episode3/RopeCutter.h"

namespace mz {
namespace {

EpisodeMenuRules Episode1() {
    EpisodeMenuRules r;
    r.episode = 1;
    r.levelSelectionScene = "LevelSelectionEP1";
    // The flag's address is kept, not its value, so a reader sees its current state.
    r.pauseBlock = &RedButton::disablePausing;
    // Only this episode sets this and the countdown flag; the other two keep the defaults.
    r.pauseHidesTransition = true;
    r.countdownFlag = &RedButton::isCounting;
    r.pauseMenuLeave = [] { RedButton::disablePausing = false; };
    // Copies the action assigned just above, so the order matters: moved up, it would copy an
    // unset one.
    r.gameOverLeave = r.pauseMenuLeave;
    r.gameOverExit = r.pauseMenuLeave;
    r.levelCompleteLeave = r.pauseMenuLeave;
    r.completeLogText = "EP1LevelCompleteUI Levels: ";
    r.detourKey = "DirecToLevelSelectionEP1";
    // The written return type keeps this a reference to the manager's own array; a deduced one
    // would return a copy.
    r.bestScores = [](const DataManager& d) -> const std::array<float, 18>& { return d.EP1BestScores; };
    return r;
}

EpisodeMenuRules Episode2() {
    EpisodeMenuRules r;
    r.episode = 2;
    r.levelSelectionScene = "LevelSelectionEP2";
    r.pauseBlock = &FaceMaskBox::disablePausing;
    // Leaves disablePausing alone, unlike the game-over and level-complete actions below.
    r.pauseMenuLeave = [] {
        FaceMaskBox::collideWithFMB = false;
        // Goes to true while the flags around it go to false; each leave action of this episode
        // agrees on that.
        EP2DragHorizontal::EP2disableHTiles = true;
        MovingAnchor::stopMovingAnchor = false;
    };
    r.gameOverLeave = [] {
        FaceMaskBox::collideWithFMB = false;
        EP2DragHorizontal::EP2disableHTiles = true;
        MovingAnchor::stopMovingAnchor = false;
        FaceMaskBox::disablePausing = false;
    };
    r.gameOverExit = [] { FaceMaskBox::disablePausing = false; };
    r.levelCompleteLeave = [] {
        FaceMaskBox::disablePausing = false;
        FaceMaskBox::collideWithFMB = false;
        EP2DragHorizontal::EP2disableHTiles = true;
        MovingAnchor::stopMovingAnchor = false;
    };
    r.completeLogText = "LevelEP2CompleteUI Levels: ";
    r.detourKey = "DirecToLevelSelectionEP2";
    r.bestScores = [](const DataManager& d) -> const std::array<float, 18>& { return d.EP2BestScores; };
    return r;
}

EpisodeMenuRules Episode3() {
    EpisodeMenuRules r;
    r.episode = 3;
    r.levelSelectionScene = "LevelSelectionEP3";
    r.pauseBlock = &FaceShield::disablePausing;
    r.pauseMenuLeave = [] {
        FaceShield::gameOverEP3 = false;
        RopeCutter::disableCutting = false;
    };
    r.gameOverLeave = [] {
        FaceShield::gameOverEP3 = false;
        RopeCutter::disableCutting = false;
        FaceShield::disablePausing = false;
    };
    r.gameOverExit = [] { FaceShield::disablePausing = false; };
    // Shares the game-over resets, all three flags, so it must come after that assignment.
    r.levelCompleteLeave = r.gameOverLeave;
    r.completeLogText = "LevelEP3CompleteUI Levels: ";
    r.detourKey = "DirecToLevelSelectionEP3";
    r.bestScores = [](const DataManager& d) -> const std::array<float, 18>& { return d.EP3BestScores; };
    return r;
}

} // namespace

const EpisodeMenuRules& EpisodeMenuRules::For(int episode) {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the returned reference.
    static const std::array<EpisodeMenuRules, 3> rules{Episode1(), Episode2(), Episode3()};
    // An unknown number such as 0 or 7 falls back to episode 1, which keeps the index within 0 to
    // 2.
    if (episode < 1 || episode > 3) episode = 1;
    return rules[static_cast<std::size_t>(episode - 1)];
}

} // namespace mz
