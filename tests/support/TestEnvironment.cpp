// What every test program sets up before main: no display and no sound card, so SDL runs on its
// dummy drivers; and the one allocation that fontconfig keeps for the life of any process using it
// (its parsed configuration, freed only by FcFini) is not reported as a leak by the sanitizer build.
#include <cstdlib>

namespace {

struct DummyDrivers {
    DummyDrivers() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
} dummyDrivers;

} // namespace

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
