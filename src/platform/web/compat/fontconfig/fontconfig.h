// The page has no fontconfig: its fonts are the few files shipped with it (in MIZZARA_FONT_DIR).
// These are the fontconfig calls the game's font lookup makes, answered from that short list by
// WebFontTable.cpp: a family name, optionally ":bold", matches its shipped file; any other family
// gets the body face, as fontconfig would offer a stand-in.
#pragma once

extern "C" {

typedef unsigned char FcChar8;
typedef int FcBool;
struct _FcPattern;
typedef struct _FcPattern FcPattern;
struct _FcConfig;
typedef struct _FcConfig FcConfig;
typedef enum { FcResultMatch, FcResultNoMatch, FcResultTypeMismatch, FcResultNoId, FcResultOutOfMemory } FcResult;
typedef enum { FcMatchPattern, FcMatchFont, FcMatchScan } FcMatchKind;

#define FC_FILE "file"
#define FC_FAMILY "family"

FcBool FcInit(void);
FcPattern* FcNameParse(const FcChar8* name);
FcBool FcConfigSubstitute(FcConfig* config, FcPattern* p, FcMatchKind kind);
void FcDefaultSubstitute(FcPattern* p);
FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result);
FcResult FcPatternGetString(const FcPattern* p, const char* object, int n, FcChar8** s);
void FcPatternDestroy(FcPattern* p);
int FcStrCmpIgnoreCase(const FcChar8* s1, const FcChar8* s2);
}
