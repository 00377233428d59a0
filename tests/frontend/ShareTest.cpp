// Sharing: the screenshot lands as a PNG of the screen's size in the cache folder and the share
// sheet is called once with it, the subject and the invitation; the promotional variant swaps the
// screen's interface for the poster only while the picture is taken.
#include <cstdlib>
#include <fstream>

#include "FrontEndFixture.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/share/ShareBackend.h"
#include "platform/storage/Files.h"
#include "platform/ui/Canvas.h"
#include "ui/frontend/ShareButton.h"

namespace mz::test {
namespace {

// Presses the share buttons of real front-end scenes and compares what reaches the fixture's
// recorded share calls with the picture left on disk. SetUp adds a headless renderer of 540 by 960
// to the base fixture, so a drawn frame exists to capture, and PngSize reads the size back from
// the written file. The test object owns the renderer and the engine only borrows it, which fixes
// the order of TearDown. The last test opens no scene and checks the link, the text and the
// desktop argument list directly.
class ShareTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        SaveProgress([](DataManager&) {});
        renderer = Renderer::CreateHeadless(540, 960);
        ASSERT_TRUE(renderer);
        E().SetRenderer(renderer.get());
    }
    void TearDown() override {
        // The engine must let go of the raw pointer before the renderer is destroyed, or the base
        // TearDown would run with a dangling one.
        E().SetRenderer(nullptr);
        renderer.reset();
        FrontEndFixture::TearDown();
    }
    // Width and height from a PNG file's header, or nothing.
    static std::optional<std::pair<int, int>> PngSize(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        unsigned char b[24] = {};
        // A PNG starts with an 8-byte signature, then the header chunk's length and type, 4 bytes
        // each, so width and height sit at bytes 16 and 20. A missing file or one under 24 bytes
        // fails the read and gives nothing.
        if (!in.read(reinterpret_cast<char*>(b), 24) || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return std::nullopt;
        // PNG numbers are big-endian: 540 is stored as 00 00 02 1C, and 2 * 256 + 28 gives 540
        // again.
        auto be = [&](int at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
        return std::make_pair(be(16), be(20));
    }

    std::unique_ptr<Renderer> renderer;
};

TEST_F(ShareTest, TheScoreScreenshotIsWrittenAndSharedOncePerPress) {
    Open("LevelSelectionEP1");
    Run({"wait 1"});
    const std::string file = Files::CachePath() + "/Mizzara Score Image.png";
    for (int press = 1; press <= 2; ++press) {
        Click("ShareScreenshotPress");
        // Stops the test on a wrong count, because back() on an empty list is undefined.
        ASSERT_EQ(share->Calls().size(), static_cast<std::size_t>(press));
        const auto& call = share->Calls().back();
        EXPECT_EQ(call.file, file);
        EXPECT_EQ(call.subject, "Hey! Come on let's play this game together!");
        EXPECT_EQ(call.text, "Download Mizzara on Google Play Store by clicking this link -> " + ShareButton::StorePageLink());
        // An empty result never equals a pair, so an unreadable picture fails here too.
        EXPECT_EQ(PngSize(file), std::make_pair(540, 960));
    }
    EXPECT_EQ(Events("share").size(), 2u);
    EXPECT_EQ(Events("share")[0].value("file", ""), file);
}

TEST_F(ShareTest, ThePromotionalScreenshotShowsThePosterOnlyWhileItIsTaken) {
    Open("MainMenu");
    Run({"wait 1"});
    auto* canvas = Comp<Canvas>("Canvas");
    // Press and release by hand, so the frame of the click can be looked at.
    auto at = ScriptRunner::FindClickTarget(E(), "PromotionScreenshotPress");
    ASSERT_TRUE(at);
    Run({"press " + std::to_string(at->x) + " " + std::to_string(at->y)});
    // The release is fed without running a frame, so the single frame below is the one that
    // handles the click.
    Input::FeedPointerUp(*at);
    Frames(1);
    ASSERT_EQ(share->Calls().size(), 1u);
    EXPECT_EQ(share->Calls()[0].file, Files::CachePath() + "/Mizzara Image.png");
    EXPECT_TRUE(Shown("promotionCanvasSS")) << "the poster stays a moment after the share";
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_EQ(PngSize(share->Calls()[0].file), std::make_pair(540, 960));
    // At scale 0 half a second passes, five times the poster's wait, and it must still be up. At
    // scale 1, 0.12 s is then just enough.
    Time::SetTimeScale(0.0f);
    Run({"wait 0.5"});
    EXPECT_TRUE(Shown("promotionCanvasSS")) << "the 0.1 s wait is scaled game time";
    Time::SetTimeScale(1.0f);
    Run({"wait 0.12"});
    EXPECT_FALSE(Shown("promotionCanvasSS"));
    EXPECT_TRUE(canvas->Enabled());
}

TEST_F(ShareTest, WithoutADrawnFrameNothingIsShared) {
    E().SetRenderer(nullptr);
    Open("LevelSelectionEP2");
    Click("ShareScreenshotPress");
    EXPECT_TRUE(share->Calls().empty());
    EXPECT_TRUE(Logged(LogLevel::Error, "Share: no drawn frame to capture; nothing shared"));
}

TEST(ShareSettings, TheStoreLinkIsAGameSettingAndTheDesktopSheetGetsAnArgumentList) {
    // The environment belongs to the whole process: it is cleared first so that the default shows,
    // and again after use so that later tests don't inherit the example link.
    unsetenv("MIZZARA_STORE_URL");
    EXPECT_EQ(ShareButton::StorePageLink(), ShareButton::defaultStorePageLink);
    setenv("MIZZARA_STORE_URL", "https://example.org/mizzara", 1);
    EXPECT_EQ(ShareButton::ShareText(), "Download Mizzara on Google Play Store by clicking this link -> https://example.org/mizzara");
    unsetenv("MIZZARA_STORE_URL");
    DesktopShareBackend desktop;
    // Each value stays one whole element, with its spaces, semicolon and $(x) unchanged and no
    // quotes added.
    std::vector<std::string> expected{"xdg-email", "--subject", "S; rm -rf ~", "--body", "T $(x)", "--attach", "/c/a b.png"};
    EXPECT_EQ(desktop.Arguments("/c/a b.png", "S; rm -rf ~", "T $(x)"), expected);
}

} // namespace
} // namespace mz::test
