/*
 * Adds two cues to the inherited intro: the speech bubble once timer passes 4.3, and the start
 * button when the sneezer enters the "Liquid Destroyer" area, where its walking sound stops and it
 * is destroyed.
 */
#include "tutorials/TutorialSneezeMove.h"

#include "core/AudioManager.h"
#include "platform/physics/Collider2D.h"
#include "ui/level/MenuActions.h"

namespace mz {

void TutorialSneezeMove::Update() {
    SneezeMove::Update();
    if (timer > 4.3f) MenuActions::Show(playerChat);
}

void TutorialSneezeMove::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject || !other->gameObject->CompareTag("Liquid Destroyer")) return;
    if (AudioManager* audio = AudioManager::instance) audio->StopPlaying("WalkingSound");
    MenuActions::Show(startButton);
    GameObject::Destroy(gameObject);
}

} // namespace mz
