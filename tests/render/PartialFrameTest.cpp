// A frame that differs from the one the picture holds in a few places is drawn again only there
// (FramePatch): the picture must be, pixel for pixel, the one a renderer drawing every frame whole
// makes of the same frames, whatever moves (a sliding crate, a turning wheel, a cord, a label, a
// filling bar, the panel itself, something hidden under the panel), with the blur behind the panel
// and without it.
#include <sstream>

#include "RenderFixture.h"
#include "core/display/BlurController.h"
#include "platform/render/FramePatch.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace mz::test {
namespace {

// A cord drawn as a stroke through screen points.
class CordLook : public SpriteRenderer {
public:
    std::vector<Vec2> points;
    void Draw(Painter& painter, const Camera&) const override { painter.DrawStroke(points, 9.0f, Color{120, 60, 20, 255}); }
};

class PartialFrameTest : public RenderFixture {
protected:
    // A picture with detail everywhere (so a copy that samples other pixels shows), round corners
    // that are see-through, and a see-through hole.
    void WriteChecker(const std::string& name, const std::string& a, const std::string& b) {
        std::ostringstream svg;
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
            << "<rect width=\"100\" height=\"100\" rx=\"18\" fill=\"" << a << "\"/>";
        for (int y = 0; y < 10; ++y)
            for (int x = (y % 2); x < 10; x += 2) svg << "<rect x=\"" << x * 10 << "\" y=\"" << y * 10 << "\" width=\"10\" height=\"10\" fill=\"" << b << "\"/>";
        svg << "<circle cx=\"70\" cy=\"30\" r=\"9\" fill=\"#FFFFFF\" fill-opacity=\"0.3\"/></svg>";
        std::ofstream(temp->Path() / (name + ".svg")) << svg.str();
    }
    void WritePanel() {
        // Opaque inside its round corners, striped so a shifted copy shows.
        std::ostringstream svg;
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\">"
            << "<rect x=\"4\" y=\"4\" width=\"192\" height=\"192\" rx=\"30\" fill=\"#F4F0E8\" stroke=\"#1D3557\" stroke-width=\"4\"/>";
        for (int i = 0; i < 8; ++i) svg << "<rect x=\"" << 40 + i * 16 << "\" y=\"40\" width=\"6\" height=\"120\" fill=\"#A8DADC\"/>";
        svg << "</svg>";
        std::ofstream(temp->Path() / "panel.svg") << svg.str();
    }

    void Build(bool blurred) {
        WriteChecker("back", "#2A9D8F", "#264653");
        WriteChecker("crate", "#E76F51", "#F4A261");
        WriteChecker("wheel", "#E9C46A", "#1D3557");
        WriteSvg("black", "#000000");
        WritePanel();
        StartRenderer(270, 480);
        Camera* camera = AddCamera();
        blur = camera->gameObject->AddComponent<BlurController>();
        blur->SetEnabled(blurred);
        GameObject* back = E().CreateObject("back");
        back->AddComponent<SpriteRenderer>("back", Vec2{8.0f, 11.0f});
        back->sortingOrder = -10;
        crate = E().CreateObject("crate");
        crate->AddComponent<SpriteRenderer>("crate", Vec2{1.0f, 1.0f});
        crate->transform.SetPosition({-1.0f, 3.0f});
        wheel = E().CreateObject("wheel");
        wheel->AddComponent<SpriteRenderer>("wheel", Vec2{1.0f, 1.0f});
        wheel->transform.SetPosition({1.2f, -3.2f});
        hidden = E().CreateObject("hidden");
        hidden->AddComponent<SpriteRenderer>("crate", Vec2{0.5f, 0.5f});
        // Something moves on every frame, so both renderers ask for every picture on every frame.
        ticker = E().CreateObject("ticker");
        ticker->AddComponent<SpriteRenderer>("black", Vec2{0.1f, 0.1f});
        ticker->transform.SetPosition({-2.7f, 4.8f});
        cord = E().CreateObject("cord")->AddComponent<CordLook>();
        cord->points = {{20.0f, 400.0f}, {60.0f, 430.0f}, {90.0f, 410.0f}};
        Canvas* canvas = UiBuilder::CreateCanvas();
        UiBuilder::CreateOverlay(canvas->gameObject, "Dim", "black", Color{255, 255, 255, 120});
        panel = UiBuilder::CreatePanel(canvas->gameObject, "card", UiLayout::Anchored({0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 420.0f}));
        label = UiBuilder::CreateText(panel->gameObject, "label", "0", UiLayout::Anchored({0.5f, 0.5f}, {0.0f, 60.0f}, {300.0f, 80.0f}));
        bar = UiBuilder::CreateImage(panel->gameObject, "bar", "crate", UiLayout::Anchored({0.5f, 0.5f}, {0.0f, -80.0f}, {300.0f, 40.0f}));
        E().FlushAwake();
        full = Renderer::CreateHeadless(270, 480);
        full->SetPartialFrames(false);
    }

    // One frame drawn by both renderers: the pictures must agree.
    void FrameBoth(const std::string& what, int frame) {
        ticker->transform.SetPosition({-2.7f + 0.02f * static_cast<float>(++ticks % 10), 4.8f});
        Frames(1);
        full->Render(E());
        const std::vector<std::uint8_t> part = renderer->ReadPixels(), whole = full->ReadPixels();
        ASSERT_EQ(part.size(), whole.size());
        // Where they differ, to tell what was drawn wrong.
        int count = 0, worst = 0, x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        for (std::size_t i = 0; i < part.size(); ++i) {
            if (part[i] == whole[i]) continue;
            const int p = static_cast<int>(i / 3), x = p % renderer->Width(), y = p / renderer->Width();
            ++count;
            worst = std::max(worst, std::abs(int{part[i]} - int{whole[i]}));
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        ASSERT_EQ(count, 0) << what << ", frame " << frame << ": differs by up to " << worst << " in " << x0 << "," << y0 << " to " << x1 << "," << y1;
    }

public:
    BlurController* blur = nullptr;
    GameObject* crate = nullptr;
    GameObject* wheel = nullptr;
    GameObject* hidden = nullptr;
    GameObject* ticker = nullptr;
    int ticks = 0;
    CordLook* cord = nullptr;
    Image* panel = nullptr;
    Text* label = nullptr;
    Image* bar = nullptr;
    std::unique_ptr<Renderer> full;
};

TEST_F(PartialFrameTest, EveryPartlyDrawnFrameIsTheWholeFrame) {
    struct Motion {
        const char* what;
        std::function<void(PartialFrameTest&, int)> step;
    };
    const Motion motions[] = {
        {"a crate slides by fractions of a pixel", [](PartialFrameTest& t, int i) { t.crate->transform.SetPosition({-1.0f + 0.013f * i, 3.0f}); }},
        {"a wheel turns", [](PartialFrameTest& t, int i) { t.wheel->transform.SetRotation(7.3f * i); }},
        {"a cord swings", [](PartialFrameTest& t, int i) { t.cord->points[1] = {60.0f + 1.7f * i, 430.0f - 0.9f * i}; }},
        {"the world moves under the panel", [](PartialFrameTest& t, int i) { t.hidden->transform.SetPosition({0.3f + 0.02f * i, 0.2f}); }},
        {"a label counts", [](PartialFrameTest& t, int i) { t.label->text = std::to_string(i * 37); }},
        {"a bar fills", [](PartialFrameTest& t, int i) { t.bar->fillAmount = 0.3f + 0.025f * i; }},
        {"the panel fades in and out", [](PartialFrameTest& t, int i) { t.label->color.a = static_cast<std::uint8_t>(255 - 9 * i); }},
        {"the panel slides", [](PartialFrameTest& t, int i) {
             t.panel->GetComponent<RectTransform>()->anchoredPosition.x = 1.5f * static_cast<float>(i);
         }},
    };
    for (const bool blurred : {false, true}) {
        for (const Motion& motion : motions) {
            SCOPED_TRACE(std::string(motion.what) + (blurred ? ", blurred behind the panel" : ""));
            Build(blurred);
            // Still for a while first, as a screen settles before anything moves.
            for (int i = 0; i < 10; ++i) FrameBoth("settling", i);
            const long before = renderer->PatchedFrames();
            for (int i = 1; i <= 24; ++i) {
                motion.step(*this, i);
                FrameBoth(motion.what, i);
                if (HasFatalFailure()) return;
            }
            EXPECT_GT(renderer->PatchedFrames() - before, 12) << "the frames were drawn in part";
            full.reset();
            TearDown();
            SetUp();
        }
    }
}

TEST_F(PartialFrameTest, AChangeHiddenUnderThePanelDrawsNothingThatShows) {
    Build(true);
    for (int i = 0; i < 10; ++i) FrameBoth("settling", i);
    // Ten frames of the ticker alone, then the same ten ticks with the world moving under the panel.
    long pixels = renderer->PatchedPixels();
    for (int i = 0; i < 10; ++i) FrameBoth("ticking", i);
    const long tickerOnly = renderer->PatchedPixels() - pixels;
    pixels = renderer->PatchedPixels();
    for (int i = 1; i <= 10; ++i) {
        hidden->transform.SetPosition({-0.1f + 0.013f * i, 0.0f});
        FrameBoth("hidden", i);
    }
    EXPECT_EQ(renderer->PatchedPixels() - pixels, tickerOnly) << "the blurred world under the panel's middle never shows";
    // Once the panel goes, the world under it is the world as it is now.
    panel->gameObject->SetActive(false);
    FrameBoth("panel gone", 0);
}

TEST(FramePatchPlan, WhatTwoFramesCanBePatchedFrom) {
    auto frame = [](std::initializer_list<std::pair<float, float>> sprites, Color background = Color{1, 2, 3, 255}) {
        FrameRecorder f;
        f.Begin(background, 100, 100);
        for (auto [x, y] : sprites) {
            SpriteDraw how;
            how.dest = {x, y, 10.0f, 10.0f};
            how.tint = Color{255, 255, 255, 255};
            f.DrawSprite("s", how);
        }
        return f;
    };
    const auto bounds = [](const FrameRecorder::Step& s) {
        return FramePatch::Box{static_cast<int>(s.sprite.dest.x), static_cast<int>(s.sprite.dest.y), static_cast<int>(s.sprite.dest.x) + 10,
                               static_cast<int>(s.sprite.dest.y) + 10};
    };
    const auto sturdy = [](const FrameRecorder::Step&) { return false; };
    const auto clear = [](const FrameRecorder::Step&) { return FramePatch::Cover{}; };
    FramePatch::Settings settings;
    settings.width = settings.height = 100;
    settings.effectsAt = 99;
    const FrameRecorder held = frame({{0.0f, 0.0f}, {50.0f, 50.0f}});
    struct Case {
        const char* what;
        FrameRecorder next;
        bool patched;
        long area;
    };
    const Case cases[] = {
        {"nothing moved", frame({{0.0f, 0.0f}, {50.0f, 50.0f}}), true, 0},
        {"one sprite moved: its old and new places", frame({{0.0f, 0.0f}, {50.0f, 70.0f}}), true, 200},
        {"a sprite more", frame({{0.0f, 0.0f}, {50.0f, 50.0f}, {5.0f, 5.0f}}), false, 0},
        {"another background", frame({{0.0f, 0.0f}, {50.0f, 50.0f}}, Color{9, 9, 9, 255}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<FramePatch::Plan> plan = FramePatch::Make(held, c.next, settings, bounds, sturdy, clear);
        ASSERT_EQ(plan.has_value(), c.patched);
        if (plan) EXPECT_EQ(plan->Area(), c.area);
    }
    // The parts of two moves that overlap are drawn once; a part under an opaque call that is the
    // same in both frames is not drawn at all.
    const FrameRecorder moved = frame({{4.0f, 0.0f}, {50.0f, 50.0f}});
    EXPECT_EQ(FramePatch::Make(held, moved, settings, bounds, sturdy, clear)->Area(), 140);
    const auto covered = [](const FrameRecorder::Step& s) {
        return s.sprite.dest.x == 50.0f ? FramePatch::Cover{FramePatch::Box{0, 0, 100, 100}, FramePatch::Box{}} : FramePatch::Cover{};
    };
    EXPECT_EQ(FramePatch::Make(held, moved, settings, bounds, sturdy, covered)->Area(), 0);
}

} // namespace
} // namespace mz::test
