// The game's display face: the rounded Quicksand for bold text (titles, numbers, buttons) when
// fontconfig has it, DejaVu Sans for body text, and a text the display face cannot draw whole
// drawn in DejaVu Sans Bold instead of with gaps.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "platform/render/FontLibrary.h"

namespace mz::test {
namespace {

struct DisplayFontTest : ::testing::Test {
    void TearDown() override { FontLibrary::SetPatternForTests("", ""); }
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

TEST_F(DisplayFontTest, AMissingDisplayFaceLeavesDejaVuSansBold) {
    FontLibrary::SetDisplayFamilyForTests("No Such Rounded Face");
    EXPECT_FALSE(FontLibrary::HasDisplayFace());
    TTF_Font* bold = FontLibrary::Get(true, 40);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(std::string(TTF_FontFaceFamilyName(bold)).find("DejaVu"), std::string::npos);
}

} // namespace
} // namespace mz::test
