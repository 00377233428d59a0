/*
 * Settles whether a window is drawn on the graphics card or in software, and turns that choice
 * into text and back. An explicit request is kept as it is; an automatic one is decided on desktop
 * Linux by the environment and then the device folder, and elsewhere falls to the card.
 */
#include "platform/render/WindowDrawing.h"

#include <cstdlib>
#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
#include <dirent.h>
#endif

namespace mz {
namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
// A graphics driver shows itself as a render node (/dev/dri/renderD128 and on); without one,
// Mesa draws OpenGL on the processor.
bool HasRenderNode() {
    DIR* dir = opendir("/dev/dri");
    // A missing or unreadable folder counts as no card.
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir))
        if (std::strncmp(entry->d_name, "renderD", 7) == 0) {
            found = true;
            break;
        }
    closedir(dir);
    return found;
}

// Unset, empty, "0" and "false" mean off; any other text means on.
bool Truthy(const char* value) { return value && *value && std::strcmp(value, "0") != 0 && std::strcmp(value, "false") != 0; }
#endif

} // namespace

// Never returns Auto. The reason is written on every path, unless why is null.
WindowDrawing ResolveWindowDrawing(WindowDrawing asked, std::string* why) {
    auto say = [&](const char* text) {
        if (why) *why = text;
    };
    if (asked == WindowDrawing::Card) {
        say("asked for the graphics card");
        return asked;
    }
    if (asked == WindowDrawing::Software) {
        say("asked for software drawing");
        return asked;
    }
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
    // Looked at before the device folder, because this setting holds even on a machine that has a
    // card.
    if (Truthy(std::getenv("LIBGL_ALWAYS_SOFTWARE"))) {
        say("OpenGL is set to draw in software (LIBGL_ALWAYS_SOFTWARE)");
        return WindowDrawing::Software;
    }
    if (!HasRenderNode()) {
        say("no graphics card found (no render node in /dev/dri)");
        return WindowDrawing::Software;
    }
#endif
    say("a graphics card is there");
    return WindowDrawing::Card;
}

// Only these exact lower-case words match; for anything else out keeps the caller's value.
bool ParseWindowDrawing(const std::string& text, WindowDrawing& out) {
    if (text == "auto")
        out = WindowDrawing::Auto;
    else if (text == "card")
        out = WindowDrawing::Card;
    else if (text == "software")
        out = WindowDrawing::Software;
    else
        return false;
    return true;
}

// Gives the words ParseWindowDrawing accepts, so a name can be read back.
const char* WindowDrawingName(WindowDrawing drawing) {
    switch (drawing) {
    case WindowDrawing::Card: return "card";
    case WindowDrawing::Software: return "software";
    default: return "auto";
    }
}

} // namespace mz
