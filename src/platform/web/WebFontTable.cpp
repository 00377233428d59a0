// The shipped fonts of the page, looked up by family and weight through the fontconfig calls the
// game's font lookup makes (see compat/fontconfig/fontconfig.h).
#include <fontconfig/fontconfig.h>

#include <strings.h>

#include <string>

#ifndef MIZZARA_FONT_DIR
#define MIZZARA_FONT_DIR "/fonts"
#endif

// Serves both as a request and as a match. A parsed request has no file, so asking it for FC_FILE
// gives FcResultNoMatch.
struct _FcPattern {
    std::string family;
    bool bold = false;
    std::string file; // set on a match
};

namespace {

struct ShippedFace {
    const char* family;
    bool bold;
    const char* file;
};

// The body face first: it stands in for any family not shipped.
constexpr ShippedFace kFaces[] = {
    {"DejaVu Sans", false, "DejaVuSans.ttf"},
    {"DejaVu Sans", true, "DejaVuSans-Bold.ttf"},
    {"Quicksand", true, "Quicksand-Bold.ttf"},
};

std::string Trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

} // namespace

extern "C" {

FcBool FcInit(void) { return 1; }

// The family is the text before the first colon, and "bold" in lower case anywhere after it sets
// the weight: "Quicksand:bold" gives Quicksand, bold. The caller frees the result with
// FcPatternDestroy.
FcPattern* FcNameParse(const FcChar8* name) {
    if (!name) return nullptr;
    const std::string text = reinterpret_cast<const char*>(name);
    auto* p = new FcPattern;
    const std::size_t colon = text.find(':');
    p->family = Trim(text.substr(0, colon));
    if (colon != std::string::npos) p->bold = text.find("bold", colon) != std::string::npos;
    return p;
}

FcBool FcConfigSubstitute(FcConfig*, FcPattern*, FcMatchKind) { return 1; }

void FcDefaultSubstitute(FcPattern*) {}

// Tries family and weight together, then the family in any weight, then the body face. A regular
// Quicksand therefore gets Quicksand-Bold.ttf, the one Quicksand face in the table. The match is a
// new pattern for the caller to destroy; p is left unchanged.
FcPattern* FcFontMatch(FcConfig*, FcPattern* p, FcResult* result) {
    const ShippedFace* best = nullptr;
    for (const ShippedFace& face : kFaces) {
        if (strcasecmp(face.family, p->family.c_str()) == 0 && face.bold == p->bold) best = &face;
    }
    if (!best) {
        for (const ShippedFace& face : kFaces) {
            if (strcasecmp(face.family, p->family.c_str()) == 0 && !best) best = &face;
        }
    }
    // Relies on the order of kFaces: the body face's regular form at 0 and its bold form at 1.
    if (!best) best = p->bold ? &kFaces[1] : &kFaces[0];
    auto* match = new FcPattern;
    match->family = best->family;
    match->bold = best->bold;
    match->file = std::string(MIZZARA_FONT_DIR) + "/" + best->file;
    if (result) *result = FcResultMatch;
    return match;
}

// The string handed out lies inside the pattern: it must not be freed, and it is valid only until
// the pattern is destroyed. Each key has one value, so an index other than 0 is refused.
FcResult FcPatternGetString(const FcPattern* p, const char* object, int n, FcChar8** s) {
    if (!p || n != 0) return FcResultNoId;
    const std::string key = object;
    const std::string* value = key == FC_FILE ? &p->file : key == FC_FAMILY ? &p->family : nullptr;
    if (!value || value->empty()) return FcResultNoMatch;
    *s = reinterpret_cast<FcChar8*>(const_cast<char*>(value->c_str()));
    return FcResultMatch;
}

void FcPatternDestroy(FcPattern* p) { delete p; }

int FcStrCmpIgnoreCase(const FcChar8* s1, const FcChar8* s2) {
    return strcasecmp(reinterpret_cast<const char*>(s1), reinterpret_cast<const char*>(s2));
}
}
