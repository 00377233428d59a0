#pragma once
// How the window's frames are drawn. On a graphics card (SDL's OpenGL renderer), or in the game's
// own software drawing, the path headless runs take, straight into the window's pixels. A machine
// without a graphics card would otherwise get OpenGL emulated in software by the system's driver
// (Mesa's llvmpipe), which costs about 100 MB and tens of milliseconds at start before anything is
// drawn, and draws a 2D frame no faster than the game's own software path does.
#include <string>

namespace mz {

enum class WindowDrawing { Auto, Card, Software };

// The drawing to use when asked for `asked`: Auto becomes Card or Software from what the machine
// has. `why` (optional) gets a short reason for the log.
WindowDrawing ResolveWindowDrawing(WindowDrawing asked, std::string* why = nullptr);

// "auto", "card" or "software"; false for anything else.
bool ParseWindowDrawing(const std::string& text, WindowDrawing& out);
const char* WindowDrawingName(WindowDrawing drawing);

} // namespace mz
