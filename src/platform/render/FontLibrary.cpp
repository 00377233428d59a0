#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

#include "platform/core/Log.h"

namespace mz {
namespace {

struct Faces {
    bool searched = false;
    std::string regular;
    std::string bold;
    // The bold file is the regular face, so the bold style is synthesised.
    bool fakeBold = false;
    bool reported = false;
    std::string regularPattern = "DejaVu Sans";
    std::string boldPattern = "DejaVu Sans:bold";
    // The display face, used for the bold style when fontconfig has it.
    std::string displayFamily = "Quicksand";
    std::string display;
};

// Where the usual faces are installed (Debian's fonts-dejavu-core and fonts-quicksand): when every
// one of these files is there it is taken as it is, without starting fontconfig, whose start reads
// its whole configuration and font cache (a few milliseconds of the game's start). A missing one
// sends the search through fontconfig as on any other desktop.
struct KnownFiles {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string display = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
};
KnownFiles known;

// Which file a style opens: the body face, the display face, or the bold fallback.
enum Style : int { kRegular = 0, kDisplay = 1, kBoldFallback = 2 };

Faces faces;

// Held by every call that reads the faces or opens or closes a font, on any thread: FreeType's
// library is shared, and its faces are made and let go one at a time.
std::mutex guard;

// The open fonts by style and pixel size, closed when the program ends.
struct OpenFonts : std::map<std::pair<int, int>, TTF_Font*> {
    OpenFonts() = default;
    OpenFonts(const OpenFonts&) = delete;
    OpenFonts& operator=(const OpenFonts&) = delete;
    ~OpenFonts() {
        for (auto& [key, font] : *this)
            if (font) TTF_CloseFont(font);
    }
};
OpenFonts open;

std::string Match(const std::string& pattern) {
    if (pattern.empty()) return {};
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return {};
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string file;
    if (match) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    std::error_code ec;
    if (!file.empty() && !std::filesystem::is_regular_file(file, ec)) file.clear();
    return file;
}

// The file of this family in bold, or empty when fontconfig only has another family to offer.
std::string MatchFamily(const std::string& family) {
    if (family.empty()) return {};
    const std::string file = Match(family + ":bold");
    if (file.empty()) return {};
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>((family + ":bold").c_str()));
    if (!pat) return {};
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    bool same = false;
    if (match) {
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch && name; ++i)
            if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) same = true;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return same ? file : std::string{};
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The usual faces from their known files; false (nothing set) when a pattern is not the usual one
// or a file is missing.
bool TakeKnownFiles() {
    const Faces usual;
    if (faces.regularPattern != usual.regularPattern || faces.boldPattern != usual.boldPattern || faces.displayFamily != usual.displayFamily)
        return false;
    if (!IsFile(known.regular) || !IsFile(known.bold) || !IsFile(known.display)) return false;
    faces.regular = known.regular;
    faces.bold = known.bold;
    faces.display = known.display;
    return true;
}

void Report() {
    if (faces.regular.empty()) {
        faces.reported = true;
        Log::Error("No font found through fontconfig (looked for '" + faces.regularPattern + "'); text is not drawn");
    } else {
        Log::Info("Fonts: " + faces.regular + ", " + (faces.display.empty() ? faces.bold : faces.display + " (" + faces.bold + " for what it lacks)"));
    }
}

void Search() {
    if (faces.searched) return;
    faces.searched = true;
    if (TakeKnownFiles()) {
        Report();
        return;
    }
    if (!FcInit()) {
        Log::Error("Fontconfig cannot start; text is not drawn");
        return;
    }
    faces.regular = Match(faces.regularPattern);
    if (faces.regular.empty() && faces.regularPattern.find("DejaVu") != std::string::npos) faces.regular = Match("sans-serif");
    faces.bold = Match(faces.boldPattern);
    if (faces.bold.empty() && faces.boldPattern.find("DejaVu") != std::string::npos) faces.bold = Match("sans-serif:bold");
    if (faces.regular.empty()) faces.regular = faces.bold;
    if (faces.bold.empty() || faces.bold == faces.regular) {
        faces.bold = faces.regular;
        faces.fakeBold = true;
    }
    faces.display = MatchFamily(faces.displayFamily);
    Report();
}

} // namespace

const std::string& FontLibrary::FontFile(bool bold) {
    std::lock_guard<std::mutex> lock(guard);
    Search();
    return bold ? faces.bold : faces.regular;
}

namespace {

// A new font of this style at this size (clamped), set up as every font of the game is; null
// (logged once) when there is none.
TTF_Font* OpenFont(int style, int pixelSize) {
    Search();
    const bool bold = style != kRegular;
    const std::string& file = style == kDisplay && !faces.display.empty() ? faces.display : (bold ? faces.bold : faces.regular);
    if (file.empty()) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (!faces.reported) Log::Error(std::string("SDL_ttf cannot start; text is not drawn: ") + TTF_GetError());
        faces.reported = true;
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        if (!faces.reported) Log::Error("The font " + file + " cannot be opened; text is not drawn: " + TTF_GetError());
        faces.reported = true;
        return nullptr;
    }
    if (bold && faces.fakeBold && file == faces.bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return font;
}

TTF_Font* Open(int style, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    auto key = std::make_pair(style, pixelSize);
    if (auto it = open.find(key); it != open.end()) return it->second;
    TTF_Font* font = OpenFont(style, pixelSize);
    open[key] = font;
    return font;
}

// The next character of UTF-8 text, advancing `at`; a broken sequence reads as one byte.
Uint32 NextCharacter(const std::string& text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || at + static_cast<std::size_t>(extra) >= text.size()) {
        ++at;
        return lead;
    }
    Uint32 code = extra == 0 ? lead : lead & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) code = (code << 6) | (byte(at + static_cast<std::size_t>(k)) & 0x3Fu);
    at += static_cast<std::size_t>(extra) + 1;
    return code;
}

} // namespace

TTF_Font* FontLibrary::Get(bool bold, int pixelSize) {
    std::lock_guard<std::mutex> lock(guard);
    return Open(bold ? kDisplay : kRegular, pixelSize);
}

TTF_Font* FontLibrary::OpenAside(bool bold, int pixelSize) {
    std::lock_guard<std::mutex> lock(guard);
    // The faces are looked for, and what is found logged, on the game's thread only.
    if (!faces.searched) return nullptr;
    // What fails here is logged by the game's thread, which opens the same face when it draws.
    const bool reported = faces.reported;
    faces.reported = true;
    TTF_Font* font = OpenFont(bold ? kDisplay : kRegular, std::clamp(pixelSize, 4, 400));
    faces.reported = reported;
    return font;
}

void FontLibrary::CloseAside(TTF_Font* font) {
    if (!font) return;
    std::lock_guard<std::mutex> lock(guard);
    TTF_CloseFont(font);
}

TTF_Font* FontLibrary::GetFor(const std::string& text, bool bold, int pixelSize) {
    std::lock_guard<std::mutex> lock(guard);
    TTF_Font* font = Open(bold ? kDisplay : kRegular, pixelSize);
    if (!bold || !font || faces.display.empty()) return font;
    for (std::size_t at = 0; at < text.size();) {
        const Uint32 c = NextCharacter(text, at);
        if (c == '\n' || c == ' ') continue;
        if (!TTF_GlyphIsProvided32(font, c)) return Open(kBoldFallback, pixelSize);
    }
    return font;
}

bool FontLibrary::HasDisplayFace() {
    std::lock_guard<std::mutex> lock(guard);
    Search();
    return !faces.display.empty();
}

namespace {
void CloseOpen() {
    for (auto& [key, font] : open)
        if (font) TTF_CloseFont(font);
    open.clear();
}
} // namespace

void FontLibrary::CloseAll() {
    std::lock_guard<std::mutex> lock(guard);
    CloseOpen();
}

void FontLibrary::SetDisplayFamilyForTests(const std::string& family) {
    std::lock_guard<std::mutex> lock(guard);
    CloseOpen();
    const Faces kept = faces;
    faces = Faces{};
    faces.regularPattern = kept.regularPattern;
    faces.boldPattern = kept.boldPattern;
    if (!family.empty()) faces.displayFamily = family;
}

void FontLibrary::SetKnownFilesForTests(const std::string& regular, const std::string& bold, const std::string& display) {
    std::lock_guard<std::mutex> lock(guard);
    CloseOpen();
    const Faces kept = faces;
    faces = Faces{};
    faces.regularPattern = kept.regularPattern;
    faces.boldPattern = kept.boldPattern;
    faces.displayFamily = kept.displayFamily;
    known = KnownFiles{};
    if (!regular.empty() || !bold.empty() || !display.empty()) known = KnownFiles{regular, bold, display};
}

void FontLibrary::SetPatternForTests(const std::string& regular, const std::string& bold) {
    std::lock_guard<std::mutex> lock(guard);
    CloseOpen();
    faces = Faces{};
    if (!regular.empty() || !bold.empty()) {
        faces.regularPattern = regular;
        faces.boldPattern = bold;
        faces.displayFamily.clear();
    }
}

} // namespace mz
