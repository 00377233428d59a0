/*
 * Holds play back until the tap, then counts down by frame time and opens the level through flags
 * shared with the tiles and the level controller. The tap only starts the count; the flags change
 * when it runs out.
 */
#include "levels/episode1/LoadStartGame.h"

#include "core/AudioManager.h"
#include "core/LevelScoring.h"
#include "core/SoundSwitch.h"
#include "levels/episode1/Drag.h"
#include "levels/episode1/DragVertical.h"
#include "levels/episode1/RedButton.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace mz {

void LoadStartGame::Start() {
    // With music off, neither track is touched.
    if (!SoundSwitch::MusicOn()) return;
    if (AudioManager* audio = AudioManager::instance) {
        audio->StopPlaying("GameMusic");
        audio->Play("LevelMusic1");
    }
}

void LoadStartGame::PlayStart() {
    if (transitionEffect) transitionEffect->SetActive(false);
    letsGo = true;
    if (tapStartText) tapStartText->gameObject->SetActive(false);
    if (countDownTimerText) countDownTimerText->gameObject->SetActive(true);
    if (blackCover) GameObject::Destroy(blackCover);
    if (loadStartPlayUI) GameObject::Destroy(loadStartPlayUI);
}

void LoadStartGame::Update() {
    if (!letsGo) return;
    countDownTimer -= Time::deltaTime;
    if (countDownTimerText) countDownTimerText->text = LevelScoring::ScoreText(WholeSeconds(countDownTimer));
    // Replaces the number just written, so "GO!" stands from just under 1 s until the count passes
    // 0.
    if (countDownTimer < 1.0f && countDownTimerText) countDownTimerText->text = "GO!";
    if (countDownTimer < 0.0f) {
        DragVertical::disableVTiles = true;
        Drag::disableHTiles = true;
        RedButton::isCounting = true;
        // Ends the count so the release happens once; otherwise every later frame would set the
        // flags again, even after the level had ended.
        letsGo = false;
        if (startPanelBoard) GameObject::Destroy(startPanelBoard);
        if (levelText) GameObject::Destroy(levelText);
    }
}

} // namespace mz
