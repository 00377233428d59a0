/*
 * Appends one tab-separated line per frame to a file it owns, and does nothing while no file is
 * open.
 */
#include "platform/render/FrameTimeLog.h"

#include <algorithm>
#include <chrono>

namespace mz {

FrameTimeLog::~FrameTimeLog() {
    if (file) std::fclose(file);
}

// Any earlier log is closed first and an existing file is emptied; after a failure the log counts
// as not open.
bool FrameTimeLog::Open(const std::string& path) {
    if (file) std::fclose(file);
    file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fputs("# frame\tscene\ttotal_us\tupdate_us\tdraw_us\tpresent_us\n", file);
    return true;
}

void FrameTimeLog::Write(long frame, const std::string& scene, std::int64_t total, std::int64_t draw, std::int64_t present) {
    if (!file) return;
    // With total 16000, draw 5000 and present 9000, update is 2000.
    const std::int64_t update = std::max<std::int64_t>(0, total - draw - present);
    // An empty scene becomes "-" so that the column is not blank.
    std::fprintf(file, "%ld\t%s\t%lld\t%lld\t%lld\t%lld\n", frame, scene.empty() ? "-" : scene.c_str(), static_cast<long long>(total),
                 static_cast<long long>(update), static_cast<long long>(draw), static_cast<long long>(present));
    std::fflush(file); // a reader following the file (a pipe) sees each frame as it ends
}

std::int64_t FrameTimeLog::NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace mz
