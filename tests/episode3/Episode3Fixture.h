#pragma once
// An episode-3 world assembled in code on the game's start state (GameFixture.h): the camera over
// the 9 x 16 stage at 540 x 960 and the episode's physics settings.
#include <memory>

#include "GameFixture.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "scenes/episode3/Episode3Pieces.h"

namespace mz::test {

class Episode3Fixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* cam = E().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->orthographicSize = 8.0f;
        camAnim = cam->AddComponent<Animator>();
        Episode3Pieces::SetUpWorld();
    }
    Animator* camAnim = nullptr;
};

} // namespace mz::test
