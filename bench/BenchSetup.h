#pragma once
// What every benchmark of the game sets up before it opens a scene: no log on the terminal, a
// fresh clock, the screen size, its own data and cache folders, the silent sound backend and every
// process-wide flag at its start value; and where the shipped levels are.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessFlags.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"

namespace bench {

inline void PrepareGame(const std::string& dataDir, int width = 540, int height = 960) {
    mz::Log::SetEcho(false);
    mz::Time::Reset();
    mz::Screen::width = width;
    mz::Screen::height = height;
    mz::Files::SetDataPath(dataDir);
    mz::Files::SetCachePath(dataDir + "/cache");
    mz::Settings::Load();
    mz::AudioBackend::Install(std::make_unique<mz::NullAudioBackend>());
    mz::ProcessFlags::ResetToStart();
}

inline std::string ShippedLevel(int episode, int level) {
    char name[64];
    std::snprintf(name, sizeof name, "/levels/ep%d/level%02d.tmj", episode, level);
    return std::string(MIZZARA_ASSET_DIR) + name;
}

} // namespace bench
