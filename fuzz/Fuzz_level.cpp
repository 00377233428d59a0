// Any text as a level file of each episode: the reader and the episode's rules either give a map
// or refuse it with a LevelFileError; no other exception, crash, hang or sanitizer report.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "levels/format/LevelSchema.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int episode = 1; episode <= 3; ++episode) {
        const mz::LevelSchema* schema = mz::EpisodeSchema(episode);
        if (!schema) continue;
        try {
            mz::LevelMap map = schema->Parse(text, "ep" + std::to_string(episode) + "/level01.tmj");
            // What the scene builders are handed is finite and within the map's reach.
            for (const mz::LevelObject& o : map.objects) {
                if (!std::isfinite(o.centre.x) || !std::isfinite(o.centre.y) || !std::isfinite(o.size.x) || !std::isfinite(o.size.y))
                    std::abort();
            }
            (void)map.SolutionLines();
        } catch (const mz::LevelFileError&) {
        }
    }
    return 0;
}
