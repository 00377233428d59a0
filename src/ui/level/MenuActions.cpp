/*
 * Keeps no state of its own: the ignored back key in Input doubles as the mark that a scene change
 * is under way. BeginSceneChange() sets it, and PauseMenu and FocusPause read it through
 * SceneChangeUnderway().
 */
#include "ui/level/MenuActions.h"

#include "core/AudioManager.h"
#include "core/SoundSwitch.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace mz {

void MenuActions::Click() { SoundSwitch::PlayEffect("ButtonClickSound"); }

void MenuActions::Show(GameObject* obj) {
    if (obj) obj->SetActive(true);
}

void MenuActions::Hide(GameObject* obj) {
    if (obj) obj->SetActive(false);
}

void MenuActions::StopAllSounds() {
    if (AudioManager* audio = AudioManager::instance) audio->StopPlayingAll();
}

void MenuActions::BeginSceneChange(const std::string& nextScene) {
    Input::IgnoreBackKeyUntilSceneLoad();
    if (!nextScene.empty()) Engine::Get().PrepareScene(nextScene);
}
void MenuActions::CallOffSceneChange() { Input::StopIgnoringBackKey(); }
bool MenuActions::SceneChangeUnderway() { return Input::BackKeyIgnored(); }

void MenuActions::LoadScene(const std::string& name) {
    Engine::Get().LoadScene(name);
    // After a refused load the player stays on this scene, where PauseMenu::Pause() would
    // otherwise keep returning early.
    if (!Engine::Get().LoadPending()) CallOffSceneChange();
}

void MenuActions::LoadScene(int index) {
    Engine::Get().LoadScene(index);
    if (!Engine::Get().LoadPending()) CallOffSceneChange();
}

} // namespace mz
