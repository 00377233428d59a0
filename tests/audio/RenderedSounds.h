#pragma once
// Every built-in sound rendered once for the whole test program: a minute of music takes long
// enough that the suites share one rendering.
#include <map>
#include <string>

#include "platform/audio/SoundRecipes.h"

namespace mz::test {

inline const std::map<std::string, PcmClip>& RenderedSounds() {
    static const std::map<std::string, PcmClip> clips = [] {
        std::map<std::string, PcmClip> all;
        for (const std::string& name : SoundRecipes::Names()) all[name] = SoundRecipes::Render(name);
        return all;
    }();
    return clips;
}

inline const PcmClip& Rendered(const std::string& name) { return RenderedSounds().at(name); }

} // namespace mz::test
