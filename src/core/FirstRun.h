#pragma once
// The data steps of the main menu's start and of its progress reset: on the very first start
// (no first-run marker in the settings) the initial progress record is saved and the marker
// written after it; on every later start the record is loaded from the save file.
#include <string_view>

namespace mz {

class FirstRun {
public:
    // The first-run marker: a settings key of 27 characters and its value of 18.
    static constexpr std::string_view markerKey = "MzFirstRunMarker.Progress.1";
    static constexpr std::string_view markerValue = "kq7Xv2Lp9sTz4Rm8Wd";

    // First run: episodes 1 and episode-1 counter 1 in DataManager::instance, save, then the
    // marker. Otherwise: the record is loaded. Does nothing but log without a live holder.
    static void Initialise();
    // True when the marker is missing or holds another value.
    static bool IsFirstRun();
    // Steps 1 and 2 of the progress reset: every settings key goes (the marker with them) and the
    // save file is deleted. Discarding the holder and reloading the menu are the menu's own steps.
    static void ResetProgress();
};

static_assert(FirstRun::markerKey.size() == 27);
static_assert(FirstRun::markerValue.size() == 18);

} // namespace mz
