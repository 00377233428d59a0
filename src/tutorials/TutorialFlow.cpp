#include "tutorials/TutorialFlow.h"

#include "core/AudioManager.h"
#include "core/SoundSwitch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessFlags.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"
#include "ui/level/MenuActions.h"

namespace mz {

void TutorialFlow::Awake() {
    for (const std::string& name : gateFlags) {
        if (const ProcessFlag* flag = ProcessFlags::Find(name))
            *flag->value = flag->startValue;
        else
            Log::Warning("The tutorial's gate " + name + " is not a known flag");
    }
}

TutorialFlow::~TutorialFlow() { StopListening(); }

void TutorialFlow::OnEnable() {
    if (focusListener != 0) return;
    Ref<TutorialFlow> self(this);
    focusListener = Window::onFocusLost.Add([self] {
        if (!self || !self->IsActiveAndEnabled() || self->GameIsPaused) return;
        // Once the exit overlay covers the screen the tutorial is leaving: a pause would hold it
        // behind the overlay.
        if (self->transitionExitEffect && self->transitionExitEffect->ActiveInHierarchy()) return;
        self->Pause();
    });
}

void TutorialFlow::OnDisable() { StopListening(); }

void TutorialFlow::StopListening() {
    if (focusListener != 0) Window::onFocusLost.Remove(focusListener);
    focusListener = 0;
}

void TutorialFlow::Start() {
    if (!SoundSwitch::MusicOn()) return;
    if (AudioManager* audio = AudioManager::instance) {
        audio->StopPlaying("GameMusic");
        audio->Play("LevelMusic1");
    }
}

void TutorialFlow::Update() {
    if (!Input::GetBackKeyDown()) return;
    if (GameIsPaused)
        Resume();
    else
        Pause();
}

void TutorialFlow::Pause() {
    // Leaving for another scene: a pause now would freeze the wait before the load.
    if (MenuActions::SceneChangeUnderway()) return;
    MenuActions::Click();
    MenuActions::Show(pauseTutorialUI);
    Time::SetTimeScale(0.0f);
    if (AudioManager* audio = AudioManager::instance) audio->PauseAll();
    GameIsPaused = true;
}

void TutorialFlow::Resume() {
    MenuActions::Click();
    MenuActions::Hide(pauseTutorialUI);
    Time::SetTimeScale(1.0f);
    if (AudioManager* audio = AudioManager::instance) audio->UnPauseAll();
    GameIsPaused = false;
}

void TutorialFlow::Skip() {
    MenuActions::Click();
    // Leaving: the back key no longer pauses over the wait.
    MenuActions::BeginSceneChange(levelSelection);
    MenuActions::Hide(transitionEffect);
    MenuActions::Show(transitionExitEffect);
    OnSkip();
    // So that the wait runs even when the skip comes from the pause panel.
    Time::SetTimeScale(1.0f);
    StartCoroutine(WaitLoadLevelSelection());
}

Sequence TutorialFlow::WaitLoadLevelSelection() {
    co_await WaitForSeconds{1.0f};
    MenuActions::StopAllSounds();
    Engine::Get().LoadScene(levelSelection);
}

} // namespace mz
