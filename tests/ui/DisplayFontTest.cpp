// The game's display face: the rounded Quicksand for bold text (titles, numbers, buttons) when
// fontconfig has it, DejaVu Sans for body text, and a text the display face cannot draw whole
// drawn in DejaVu Sans Bold instead of with gaps.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/FontLibrary.h"

namespace mz::test {
namespace {

struct DisplayFontTest : ::testing::Test {
    void TearDown() override {
        FontLibrary::SetKnownFilesForTests("", "", "");
        FontLibrary::SetPatternForTests("", "");
        Log::SetCapture(false);
    }
};

TEST_F(DisplayFontTest, BoldTextTakesTheDisplayFaceAndFallsBackForCharactersItLacks) {
    FontLibrary::SetPatternForTests("", "");
    if (!FontLibrary::HasDisplayFace()) GTEST_SKIP() << "fonts-quicksand is not installed";
    EXPECT_NE(FontLibrary::FontFile(false).find("DejaVuSans"), std::string::npos) << "body text stays in DejaVu Sans";
    TTF_Font* display = FontLibrary::Get(true, 48);
    ASSERT_NE(display, nullptr);
    EXPECT_NE(std::string(TTF_FontFaceFamilyName(display)).find("Quicksand"), std::string::npos);
    EXPECT_EQ(FontLibrary::GetFor("LEVEL 12 · TRY AGAIN!", true, 48), display);
    // A check mark and a CJK character: not in the rounded face.
    TTF_Font* fallback = FontLibrary::GetFor("DONE \xE2\x9C\x94 \xE6\xBC\xA2", true, 48);
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(fallback, display);
    EXPECT_NE(std::string(TTF_FontFaceFamilyName(fallback)).find("DejaVu"), std::string::npos);
    EXPECT_EQ(FontLibrary::GetFor("plain body text", false, 48), FontLibrary::Get(false, 48)) << "body text never switches";
}

// The faces are opened from their usual files without starting fontconfig: they must be the very
// files fontconfig would find, and a missing one must send the search back through fontconfig.
TEST_F(DisplayFontTest, TheUsualFilesAreFontconfigsChoiceAndAMissingOneFallsBackToIt) {
    struct Found {
        std::string regular, bold, family, logged;
        bool display = false;
    };
    auto find = [] {
        Log::SetCapture(true);
        Log::ClearCaptured();
        Found f;
        f.regular = FontLibrary::FontFile(false);
        f.bold = FontLibrary::FontFile(true);
        f.display = FontLibrary::HasDisplayFace();
        if (TTF_Font* font = FontLibrary::Get(true, 40)) f.family = TTF_FontFaceFamilyName(font);
        for (const LogEntry& e : Log::Captured())
            if (e.text.rfind("Fonts: ", 0) == 0) f.logged += e.text;
        Log::SetCapture(false);
        return f;
    };
    FontLibrary::SetKnownFilesForTests("", "", "");
    const Found usual = find();
    if (!usual.display) GTEST_SKIP() << "fonts-quicksand is not installed";
    FontLibrary::SetKnownFilesForTests("/no/such/DejaVuSans.ttf", "/no/such/DejaVuSans-Bold.ttf", "/no/such/Quicksand-Bold.ttf");
    const Found searched = find();
    EXPECT_EQ(usual.regular, searched.regular);
    EXPECT_EQ(usual.bold, searched.bold);
    EXPECT_EQ(usual.family, searched.family);
    EXPECT_TRUE(searched.display);
    EXPECT_FALSE(usual.logged.empty());
    EXPECT_EQ(usual.logged, searched.logged) << "the same faces are reported either way";
}

TEST_F(DisplayFontTest, AMissingDisplayFaceLeavesDejaVuSansBold) {
    FontLibrary::SetDisplayFamilyForTests("No Such Rounded Face");
    EXPECT_FALSE(FontLibrary::HasDisplayFace());
    TTF_Font* bold = FontLibrary::Get(true, 40);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(std::string(TTF_FontFaceFamilyName(bold)).find("DejaVu"), std::string::npos);
}

} // namespace
} // namespace mz::test
