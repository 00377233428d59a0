// A frame that begins like the frames before it (a still world blurred behind a still panel, a
// screen where nothing moves) is drawn from a kept picture of that beginning: the picture must be
// the very one a renderer with no history draws, and anything that changes behind the panel or
// on it must show at once.
#include "RenderFixture.h"
#include "core/display/BlurController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"

namespace mz::test {
namespace {

class KeptPictureTest : public RenderFixture {
protected:
    // The picture a renderer that has drawn nothing before makes of the scene as it stands.
    std::vector<std::uint8_t> FreshPicture() {
        auto fresh = Renderer::CreateHeadless(renderer->Width(), renderer->Height());
        E().SetRenderer(fresh.get());
        fresh->Render(E());
        std::vector<std::uint8_t> picture = fresh->ReadPixels();
        E().SetRenderer(renderer.get());
        return picture;
    }

    void Build() {
        WriteSvg("red", "#FF0000");
        WriteSvg("blue", "#0000FF");
        WriteSvg("black", "#000000");
        StartRenderer(270, 480);
        Camera* camera = AddCamera();
        blur = camera->gameObject->AddComponent<BlurController>();
        crate = E().CreateObject("crate");
        crate->AddComponent<SpriteRenderer>("red", Vec2{2.0f, 2.0f});
        Canvas* canvas = UiBuilder::CreateCanvas();
        UiBuilder::CreateOverlay(canvas->gameObject, "Dim", "black", Color{255, 255, 255, 150});
        card = UiBuilder::CreateImage(canvas->gameObject, "card", "blue", UiLayout::Anchored({0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 300.0f}));
        E().FlushAwake();
    }

    BlurController* blur = nullptr;
    GameObject* crate = nullptr;
    Image* card = nullptr;
};

TEST_F(KeptPictureTest, AStillFrameIsNotDrawnAgainAndAFrameOverAStillBlurStartsFromTheKeptPicture) {
    Build();
    Frames(20);
    EXPECT_GT(renderer->UnchangedFrames(), 10);
    EXPECT_EQ(renderer->ReadPixels(), FreshPicture());
    // The card moving on every frame (by under a pixel): the world under it is not blurred again.
    // The frame begins from the kept picture, only the card's old and new places are drawn again,
    // or, when the card lands on the same whole pixels, nothing is drawn.
    const long before = renderer->KeptReuses() + renderer->PatchedFrames() + renderer->UnchangedFrames();
    for (int i = 0; i < 20; ++i) {
        card->GetComponent<RectTransform>()->anchoredPosition.x = static_cast<float>(i * 3);
        Frames(1);
    }
    EXPECT_GE(renderer->KeptReuses() + renderer->PatchedFrames() + renderer->UnchangedFrames() - before, 19);
    EXPECT_EQ(renderer->ReadPixels(), FreshPicture());
}

TEST_F(KeptPictureTest, ChangesBehindThePanelOnItAndOfTheBlurShowAtOnce) {
    Build();
    Frames(20);
    ASSERT_GT(renderer->UnchangedFrames(), 0);
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"the world behind moves", [this] { crate->transform.SetPosition({1.5f, 0.5f}); }},
        {"the world behind changes colour", [this] { crate->GetComponent<SpriteRenderer>()->color = Color{0, 255, 0, 255}; }},
        {"the blur's settings change", [this] { blur->iterations = 1; }},
        {"the panel changes", [this] { card->color = Color{255, 255, 255, 120}; }},
        {"the blur goes off", [this] { blur->SetEnabled(false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const std::vector<std::uint8_t> before = renderer->ReadPixels();
        change.make();
        Frames(1);
        const std::vector<std::uint8_t> after = renderer->ReadPixels();
        EXPECT_NE(after, before);
        EXPECT_EQ(after, FreshPicture());
        // Still again, it is kept again and stays right.
        Frames(12);
        EXPECT_EQ(renderer->ReadPixels(), FreshPicture());
    }
}

} // namespace
} // namespace mz::test

namespace mz::test {
namespace {

// The clear before the world is left out only under an opaque picture that covers the frame.
TEST_F(KeptPictureTest, NothingOfTheLastFrameShowsThroughTheBackground) {
    WriteSvg("red", "#FF0000");
    WriteSvg("blue", "#0000FF");
    StartRenderer(270, 480);
    AddCamera(Color{255, 255, 255, 255});
    GameObject* background = E().CreateObject("background");
    auto* look = background->AddComponent<SpriteRenderer>("blue", Vec2{20.0f, 20.0f});
    background->sortingOrder = -10;
    GameObject* crate = E().CreateObject("crate");
    crate->AddComponent<SpriteRenderer>("red", Vec2{2.0f, 2.0f});
    E().FlushAwake();
    Frames(2);
    EXPECT_EQ(PixelAt(135, 240), (Color{255, 0, 0, 255}));
    crate->SetActive(false);
    Frames(1);
    EXPECT_EQ(PixelAt(135, 240), (Color{0, 0, 255, 255}));
    EXPECT_EQ(renderer->ReadPixels(), FreshPicture());
    // See-through, the background shows the camera's colour under it, never the old frame.
    crate->SetActive(true);
    Frames(1);
    look->color = Color{255, 255, 255, 128};
    crate->SetActive(false);
    Frames(1);
    const Color mixed = PixelAt(135, 240);
    EXPECT_NEAR(mixed.r, 127, 2);
    EXPECT_NEAR(mixed.b, 255, 1);
    EXPECT_EQ(renderer->ReadPixels(), FreshPicture());
}

} // namespace
} // namespace mz::test
