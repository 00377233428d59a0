#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <map>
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
};

Faces faces;

// The open fonts by style and pixel size, closed when the program ends.
struct OpenFonts : std::map<std::pair<bool, int>, TTF_Font*> {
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

void Search() {
    if (faces.searched) return;
    faces.searched = true;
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
    if (faces.regular.empty()) {
        faces.reported = true;
        Log::Error("No font found through fontconfig (looked for '" + faces.regularPattern + "'); text is not drawn");
    } else {
        Log::Info("Fonts: " + faces.regular + ", " + faces.bold);
    }
}

} // namespace

const std::string& FontLibrary::FontFile(bool bold) {
    Search();
    return bold ? faces.bold : faces.regular;
}

TTF_Font* FontLibrary::Get(bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    auto key = std::make_pair(bold, pixelSize);
    if (auto it = open.find(key); it != open.end()) return it->second;
    const std::string& file = FontFile(bold);
    TTF_Font* font = nullptr;
    if (!file.empty()) {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            if (!faces.reported) Log::Error(std::string("SDL_ttf cannot start; text is not drawn: ") + TTF_GetError());
            faces.reported = true;
        } else {
            font = TTF_OpenFont(file.c_str(), pixelSize);
            if (!font) {
                if (!faces.reported) Log::Error("The font " + file + " cannot be opened; text is not drawn: " + TTF_GetError());
                faces.reported = true;
            } else {
                if (bold && faces.fakeBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
                TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
            }
        }
    }
    open[key] = font;
    return font;
}

void FontLibrary::CloseAll() {
    for (auto& [key, font] : open)
        if (font) TTF_CloseFont(font);
    open.clear();
}

void FontLibrary::SetPatternForTests(const std::string& regular, const std::string& bold) {
    CloseAll();
    faces = Faces{};
    if (!regular.empty() || !bold.empty()) {
        faces.regularPattern = regular;
        faces.boldPattern = bold;
    }
}

} // namespace mz
