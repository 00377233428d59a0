// The camera fit: the whole background sprite stays visible on every screen shape.
#include <fstream>

#include "EngineFixture.h"
#include "core/display/CameraScript.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SvgLibrary.h"

namespace mz::test {
namespace {

// Fits an orthographic camera to a sprite by running real engine frames, then checks the
// half-height the camera ends up with. Fit sets the screen size, builds a camera and a rink
// sprite, links them through CameraScript and runs one frame, after which the tests read the
// result. The screen size and art folder are static state shared with other tests, so they are put
// back when each test ends.
class CameraFitTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        savedW = Screen::width;
        savedH = Screen::height;
    }
    void TearDown() override {
        Screen::width = savedW;
        Screen::height = savedH;
        // One test points the library at its own temporary folder; left that way, later tests in
        // the same process would look for their pictures there.
        SvgLibrary::SetArtFolder(std::string(MIZZARA_ASSET_DIR) + "/art");
        EngineFixture::TearDown();
    }
    // A main camera fitted to a rink sprite on a screen of the given size.
    Camera* Fit(Vec2 spriteSize, int screenW, int screenH, const std::string& sprite = "") {
        Screen::width = screenW;
        Screen::height = screenH;
        GameObject* camObj = E().CreateObject("Main Camera");
        camObj->tag = "MainCamera";
        auto* cam = camObj->AddComponent<Camera>();
        GameObject* rinkObj = E().CreateObject("rink");
        auto* rink = rinkObj->AddComponent<SpriteRenderer>(sprite, spriteSize);
        // The sprite must be linked before the frame runs, because a CameraScript without one logs
        // a warning.
        camObj->AddComponent<CameraScript>()->rink = rink;
        Frames(1);
        return cam;
    }
    int savedW = 540;
    int savedH = 960;
};

TEST_F(CameraFitTest, WholeSpriteVisibleOnEveryScreenShape) {
    struct Case {
        const char* what;
        int w, h;
        // Half the visible height: 10 while the screen's ratio is at least the sprite's 0.5,
        // otherwise 10 * 0.5 / ratio. 400 x 1000 has ratio 0.4 and needs 12.5; 250 x 1000 has 0.25
        // and needs 20.
        float expectedSize;
    };
    // A sprite 10 wide and 20 tall (ratio 0.5).
    const Case cases[] = {
        {"same shape: fills exactly", 500, 1000, 10.0f},
        {"wider screen: fills the height", 540, 960, 10.0f},
        {"landscape screen: fills the height", 1920, 1080, 10.0f},
        {"narrower screen: grows by sprite ratio / screen ratio", 400, 1000, 12.5f},
        {"much narrower screen", 250, 1000, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Plain assignment would build the new engine before destroying the old one; resetting
        // first keeps two from being alive together.
        engine.reset();
        engine = std::make_unique<Engine>();
        Camera* cam = Fit({10.0f, 20.0f}, c.w, c.h);
        EXPECT_NEAR(cam->orthographicSize, c.expectedSize, 1e-4f);
        float visibleH = cam->orthographicSize * 2.0f;
        float visibleW = visibleH * c.w / static_cast<float>(c.h);
        EXPECT_GE(visibleW, 10.0f - 1e-3f);
        EXPECT_GE(visibleH, 20.0f - 1e-3f);
        // One side always fits exactly: nothing more is shown than needed.
        EXPECT_TRUE(std::fabs(visibleW - 10.0f) < 1e-3f || std::fabs(visibleH - 20.0f) < 1e-3f);
    }
}

TEST_F(CameraFitTest, RinkSizedFromItsPictureAndScale) {
    SvgLibrary::SetArtFolder(temp->Str());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the sprite asks for it.
    std::ofstream(temp->Path() / "rink.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200"/>)";
    // Width 6 world units, height from the picture's 3:2 aspect (4), doubled by the object's scale.
    Screen::width = 540;
    Screen::height = 960;
    GameObject* camObj = E().CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    GameObject* rinkObj = E().CreateObject("rink");
    rinkObj->transform.SetLocalScale({2.0f, 2.0f});
    auto* rink = rinkObj->AddComponent<SpriteRenderer>("rink", Vec2{6.0f, 0.0f});
    camObj->AddComponent<CameraScript>()->rink = rink;
    Frames(1);
    // Sprite 12 x 8 (ratio 1.5) on a 0.5625 screen: the width fits, 4 * 1.5 / 0.5625.
    EXPECT_NEAR(cam->orthographicSize, 4.0f * 1.5f / 0.5625f, 1e-3f);
}

TEST_F(CameraFitTest, RefitsWhenTheWindowChangesShapeAndWarnsWithoutRink) {
    Camera* cam = Fit({10.0f, 20.0f}, 500, 1000);
    EXPECT_NEAR(cam->orthographicSize, 10.0f, 1e-4f);
    // Nothing but the width changes, so the next frame itself has to notice the new 0.4 ratio.
    Screen::width = 400;
    Frames(1);
    EXPECT_NEAR(cam->orthographicSize, 12.5f, 1e-4f);

    engine.reset();
    engine = std::make_unique<Engine>();
    GameObject* camObj = E().CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<Camera>();
    camObj->AddComponent<CameraScript>();
    Frames(2);
    EXPECT_TRUE(Logged(LogLevel::Warning, "CameraScript has no rink sprite to fit"));
}

} // namespace
} // namespace mz::test
