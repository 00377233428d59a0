#pragma once
// A headless engine with an episode-3 world assembled in code: the camera over the 9 x 16 stage at
// 540 x 960, the episode's physics settings, and helpers to feed the finger in screen pixels.
#include <memory>

#include "EngineFixture.h"
#include "platform/anim/Animator.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/ProcessFlags.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/episode3/Episode3Pieces.h"

namespace mz::test {

class Episode3Fixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Files::SetDataPath(temp->Str() + "/data");
        Settings::Load();
        Settings::SetString("Sound", "on");
        AudioBackend::Install(std::make_unique<NullAudioBackend>());
        ProcessFlags::ResetToStart();
        Screen::width = 540;
        Screen::height = 960;
        GameObject* cam = E().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->orthographicSize = 8.0f;
        camAnim = cam->AddComponent<Animator>();
        Episode3Pieces::SetUpWorld();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        AudioBackend::Install(nullptr);
        ProcessFlags::ResetToStart();
    }
    // World point to screen pixels at 540 x 960.
    static Vec2 Px(Vec2 w) { return {(w.x + 4.5f) * 60.0f, (8.0f - w.y) * 60.0f}; }
    void Press(Vec2 world) {
        Input::FeedPointerDown(Px(world));
        Frames(1);
    }
    void MoveTo(Vec2 world) {
        Input::FeedPointerMove(Px(world));
        Frames(1);
    }
    void Release() {
        Input::FeedPointerUp(Input::MousePosition());
        Frames(1);
    }
    Animator* camAnim = nullptr;
};

} // namespace mz::test
