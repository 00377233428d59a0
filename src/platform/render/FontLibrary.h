#pragma once
// The game's faces, found the desktop way through fontconfig and opened with SDL_ttf at the pixel
// sizes asked for: the body face ("DejaVu Sans", else any sans face) and the display face for
// titles, numbers and buttons (the bold style: the rounded "Quicksand" in bold, else "DejaVu Sans"
// bold). Where those faces are installed in their usual files they are opened straight away and
// fontconfig is not started. A text with a character the display face lacks is drawn whole in
// DejaVu Sans Bold. No face found: one error in the log and no text is drawn; the game goes on.
// Another thread (the text worker) opens faces of its own with OpenAside: SDL_ttf's fonts are not
// safe to share between threads, and FreeType's faces are opened and closed one at a time.
#include <string>

struct _TTF_Font;

namespace mz {

class FontLibrary {
public:
    // The font file of the face, empty when none was found.
    static const std::string& FontFile(bool bold);
    // The face at this em size in pixels (clamped to 4..400), or null when there is no font.
    static _TTF_Font* Get(bool bold, int pixelSize);
    // The face that has every character of this UTF-8 text: the display face, or for a text it
    // cannot draw whole, the bold fallback.
    static _TTF_Font* GetFor(const std::string& text, bool bold, int pixelSize);
    // The display face's file is the rounded one, not the fallback.
    static bool HasDisplayFace();
    // A face of its own at this em size for a thread other than the game's: the same file, style
    // and hinting as Get(bold, pixelSize), so it renders the same pixels. Null when there is no
    // font, or before the faces were looked for on the game's thread (FontFile, Get); nothing is
    // logged (Get logs what fails). Close it with CloseAside.
    static _TTF_Font* OpenAside(bool bold, int pixelSize);
    static void CloseAside(_TTF_Font* font);
    // Closes every open font (the files found are kept).
    static void CloseAll();
    // For tests: look for fonts under this fontconfig pattern instead (empty: the usual faces).
    static void SetPatternForTests(const std::string& regular, const std::string& bold);
    // For tests: the files taken for the usual faces without asking fontconfig (all empty: the
    // usual ones; a file that is not there sends the search through fontconfig).
    static void SetKnownFilesForTests(const std::string& regular, const std::string& bold, const std::string& display);
    // For tests: look for the display face under this family (empty: the usual one).
    static void SetDisplayFamilyForTests(const std::string& family);
};

} // namespace mz
