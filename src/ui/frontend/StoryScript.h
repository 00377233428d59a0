#pragma once
// What the three story scenes share: a script evaluated every frame against a timer of scaled
// seconds, in windows with inclusive bounds, and the pause panel that the back key opens, from
// which the story resumes or is skipped to the episode selection. Scientist, ForkTruck and
// Scientist2 each supply their own rows.
#include <string>

#include "platform/core/GameObject.h"

namespace mz {

class Animator;

class StoryScript : public Component {
public:
    Ref<GameObject> pauseExitUI;

    void Update() override;

    void Pause();
    void Resume();
    void SkipStory();

    bool IsPaused() const { return GameIsPaused; }
    bool Running() const { return goStart; }
    // Seconds of scaled time since the scene started.
    float Timer() const { return timer; }

protected:
    // One frame of the script, after the timer has moved on.
    virtual void Step() = 0;

    // Inside the window a..b, bounds included.
    bool Within(float a, float b) const { return timer >= a && timer <= b; }
    bool After(float t) const { return timer > t; }
    // The last row: the next scene is asked for and the script stops.
    void Finish(const std::string& nextScene);
    // The exit wipe to this scene has begun: the back key no longer pauses the story, and the
    // scene's pictures get ready while the wipe plays.
    void BeginLeaving(const std::string& nextScene);

    // The story's sounds play whatever the switches say.
    static void PlaySound(const std::string& name);
    static void StopSound(const std::string& name);
    static void Show(GameObject* obj, bool on);
    static void SetSprite(GameObject* obj, const std::string& sprite);
    static void SetFlag(Animator* anim, const std::string& flag, bool value);
    static Animator* AnimatorOfTag(const std::string& tag);
    // Moves along the object's own axes at this speed (units per second) for this frame.
    static void Move(GameObject* obj, Vec2 direction, float speed);
    // Turns clockwise as the player sees it at this speed (degrees per second) for this frame.
    static void TurnClockwise(GameObject* obj, float speed);

private:
    bool GameIsPaused = false;
    bool goStart = true;
    float timer = 0.0f;
};

} // namespace mz
