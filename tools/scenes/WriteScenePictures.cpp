// scene-pictures: writes the list of the pictures each scene's first frame draws (and their sizes
// on the 1080 x 1920 reference screen), of the texts and of the nine-slice panels it draws, which
// the game reads to rasterise a scene's pictures, render its texts and put its panels together
// during the transition that leads to it:
//   build/release/tools/scene-pictures assets/scene-pictures.json
// Every scene is built headless from a fresh save, one at a time; nothing is drawn.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/render/ScenePictures.h"
#include "scenes/SceneList.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scene-pictures FILE   (the game's list is assets/scene-pictures.json)\n");
        return 2;
    }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("mizzara-scene-pictures-" + std::to_string(::getpid()));
    mz::Log::SetEcho(false);
    mz::AudioBackend::Install(std::make_unique<mz::NullAudioBackend>());
    const mz::ScenePictures list = mz::ScenePictures::Collect(mz::GameSceneList(), data.string());
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    if (!list.Write(argv[1])) {
        std::fprintf(stderr, "scene-pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    std::size_t pictures = 0, texts = 0, panels = 0;
    for (const auto& [scene, wanted] : list.scenes) pictures += wanted.size();
    for (const auto& [scene, wanted] : list.texts) texts += wanted.size();
    for (const auto& [scene, wanted] : list.panels) panels += wanted.size();
    std::printf("scene-pictures: %zu scenes, %zu pictures, %zu texts and %zu panels written to %s\n", list.scenes.size(), pictures, texts, panels,
                argv[1]);
    return 0;
}
