#pragma once
// The game's two faces, regular and bold, found the desktop way through fontconfig ("DejaVu Sans",
// else any sans face), opened with SDL_ttf at the pixel sizes asked for. No face found: one error
// in the log and no text is drawn; the game goes on.
#include <string>

struct _TTF_Font;

namespace mz {

class FontLibrary {
public:
    // The font file of the face, empty when none was found.
    static const std::string& FontFile(bool bold);
    // The face at this em size in pixels (clamped to 4..400), or null when there is no font.
    static _TTF_Font* Get(bool bold, int pixelSize);
    // Closes every open font (the files found are kept).
    static void CloseAll();
    // For tests: look for fonts under this fontconfig pattern instead (empty: the usual faces).
    static void SetPatternForTests(const std::string& regular, const std::string& bold);
};

} // namespace mz
