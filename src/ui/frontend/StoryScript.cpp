/*
 * Drives a story by adding scaled frame time to a timer and calling the subclass's Step, which
 * tests that timer through the window helpers. Pausing sets the time scale to zero, which holds
 * the timer still while Update goes on listening for the back key. The static helpers pass over
 * null objects, so rows need no checks of their own.
 */
#include "ui/frontend/StoryScript.h"

#include "core/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "ui/level/MenuActions.h"

namespace mz {

void StoryScript::Update() {
    if (goStart) {
        timer += Time::deltaTime;
        // Still called while paused: the timer stands still, so the current rows repeat, and Move
        // and TurnClockwise add nothing.
        Step();
    }
    if (Input::GetBackKeyDown()) {
        if (GameIsPaused)
            Resume();
        else
            Pause();
    }
}

void StoryScript::Pause() {
    // Leaving for another scene: a pause now would freeze the story's last steps.
    if (MenuActions::SceneChangeUnderway()) return;
    MenuActions::Click();
    Show(pauseExitUI, true);
    Time::SetTimeScale(0.0f);
    if (AudioManager* audio = AudioManager::instance) audio->PauseAll();
    GameIsPaused = true;
}

void StoryScript::Resume() {
    MenuActions::Click();
    Show(pauseExitUI, false);
    Time::SetTimeScale(1.0f);
    if (AudioManager* audio = AudioManager::instance) audio->UnPauseAll();
    GameIsPaused = false;
}

void StoryScript::SkipStory() {
    MenuActions::Click();
    // The pause panel is opened with time stopped, so the scale goes back to 1 before the scene is
    // left.
    Time::SetTimeScale(1.0f);
    StopSound("StoryMusic");
    BeginLeaving("EpisodeSelection");
    MenuActions::LoadScene("EpisodeSelection");
}

void StoryScript::Finish(const std::string& nextScene) {
    BeginLeaving(nextScene);
    MenuActions::LoadScene(nextScene);
    // After stays true once its time has passed, so without this the last row would ask for the
    // scene on every frame.
    goStart = false;
}

void StoryScript::BeginLeaving(const std::string& nextScene) { MenuActions::BeginSceneChange(nextScene); }

void StoryScript::PlaySound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance) audio->Play(name);
}

void StoryScript::StopSound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance) audio->StopPlaying(name);
}

void StoryScript::Show(GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

void StoryScript::SetSprite(GameObject* obj, const std::string& sprite) {
    if (!obj) return;
    // A face laid over a body draws nothing until it is first given a face.
    if (auto* renderer = obj->GetComponent<SpriteRenderer>()) {
        renderer->sprite = sprite;
        renderer->SetEnabled(true);
    }
    if (auto* image = obj->GetComponent<Image>()) {
        image->sprite = sprite;
        image->SetEnabled(true);
    }
}

void StoryScript::SetFlag(Animator* anim, const std::string& flag, bool value) {
    if (anim) anim->SetBool(flag, value);
}

Animator* StoryScript::AnimatorOfTag(const std::string& tag) {
    GameObject* obj = GameObject::FindWithTag(tag);
    // Null when the tag is not found or its object has no animator; SetFlag accepts that.
    return obj ? obj->GetComponent<Animator>() : nullptr;
}

void StoryScript::Move(GameObject* obj, Vec2 direction, float speed) {
    if (obj) obj->transform.Translate(direction * (speed * Time::deltaTime));
}

void StoryScript::TurnClockwise(GameObject* obj, float speed) {
    // Positive angles turn counter-clockwise, hence the minus: speed 90 over a 0.02 s frame gives
    // -1.8 degrees.
    if (obj) obj->transform.Rotate(-speed * Time::deltaTime);
}

} // namespace mz
