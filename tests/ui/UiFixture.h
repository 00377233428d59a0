#pragma once
// An engine on a 540 x 960 screen (canvas scale 0.5) with a canvas, and taps fed through the real
// input path, frame by frame.
#include "EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiLayer.h"

namespace mz::test {

class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        savedW = Screen::width;
        savedH = Screen::height;
        Screen::width = 540;
        Screen::height = 960;
        canvas = UiBuilder::CreateCanvas("Canvas")->gameObject;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Screen::width = savedW;
        Screen::height = savedH;
    }
    void Press(Vec2 p) {
        Input::FeedPointerDown(p);
        Frames(1);
    }
    void Move(Vec2 p) {
        Input::FeedPointerMove(p);
        Frames(1);
    }
    void Release(Vec2 p) {
        Input::FeedPointerUp(p);
        Frames(1);
    }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }
    static Vec2 CentreOf(const Component* c) { return c->GetComponent<RectTransform>()->ScreenRect().Center(); }
    // A button of 400 x 200 reference pixels centred at a reference position, counting its clicks.
    Button* CountingButton(const std::string& name, Vec2 position, int& clicks, GameObject* parent = nullptr) {
        return UiBuilder::CreateButton(parent ? parent : canvas, name, name, name, [&clicks] { ++clicks; },
                                       UiLayout::Center(position, {400.0f, 200.0f}));
    }

    GameObject* canvas = nullptr;
    int savedW = 540;
    int savedH = 960;
};

} // namespace mz::test
