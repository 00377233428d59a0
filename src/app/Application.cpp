#include "app/Application.h"

#include <SDL2/SDL.h>

#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameFlags.h"
#include "app/StopSignals.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/automation/Dump.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/TraceWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/FrameTimeLog.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScenePictures.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/Window.h"
#include "platform/share/ShareBackend.h"
#include "platform/storage/AssetFolder.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/SceneList.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserLoop.h"
#endif

namespace mz {

struct Application::Impl {
    CommandLine options;
    TraceWriter trace;
    FrameTimeLog frameTimes;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> headlessRenderer;
    Renderer* renderer = nullptr;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> scriptLines;

    bool Setup();
    // True (after asking the engine to quit) once a stop signal came in.
    bool StopRequested();
    void Frame();
    int Loop();
    int RunScript();
};

Application::Application(CommandLine options) : impl(std::make_unique<Impl>()) { impl->options = std::move(options); }

Application::~Application() {
    if (impl->engine) impl->engine.reset();
    impl->headlessRenderer.reset();
    impl->window.reset();
    AudioBackend::Install(nullptr);
    SDL_Quit();
}

bool Application::Impl::Setup() {
#ifdef __GLIBC__
    // Two heaps for every thread of the game, not one for each (up to eight per processor): the
    // picture workers, the rasterising helpers and the renderer's own threads each kept a heap of
    // freed pages of their own (9 MB more at a level's pause panel), and making each new heap
    // slowed the start.
    mallopt(M_ARENA_MAX, 2);
#endif
    if (!options.trace.empty() && !trace.Open(options.trace)) {
        std::cerr << "mizzara: cannot write the trace to " << options.trace << "\n";
        return false;
    }
    if (!options.frameTimes.empty() && !frameTimes.Open(options.frameTimes)) {
        std::cerr << "mizzara: cannot write the frame times to " << options.frameTimes << "\n";
        return false;
    }
    if (!options.dataDir.empty() && !Files::SetDataPath(options.dataDir)) {
        std::cerr << "mizzara: cannot use the data folder " << options.dataDir << "\n";
        return false;
    }
    if (!options.cacheDir.empty() && !Files::SetCachePath(options.cacheDir)) {
        std::cerr << "mizzara: cannot use the cache folder " << options.cacheDir << "\n";
        return false;
    }
    const std::string first = options.scene.empty() ? "MainMenu" : options.scene;
    Settings::Load();
    const std::string assets = AssetFolder::Root();
    std::error_code noArt;
    if (std::filesystem::is_directory(assets + "/art", noArt))
        Log::Info("Assets: " + assets);
    else
        Log::Error("No art in the assets folder " + assets + "; the game is drawn without its pictures");

    if (options.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        AudioBackend::Install(std::make_unique<NullAudioBackend>());
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "mizzara: cannot start SDL: " << SDL_GetError() << "\n";
        return false;
    }
    if (!options.headless) {
        // The desktop's mail composer stands in for a phone's share sheet; headless runs record.
        ShareBackend::Install(std::make_unique<DesktopShareBackend>());
        if (auto mixer = SdlMixerBackend::TryCreate())
            AudioBackend::Install(std::move(mixer));
        else
            AudioBackend::Install(std::make_unique<NullAudioBackend>());
        // The first scene's pictures are rasterised on worker threads while the window opens; its
        // first frame takes them in instead of making them then. Not before: starting the video
        // and the sound, the system's libraries may fork a helper (the session bus's launcher
        // where no bus runs), and a child forked while our threads hold a lock can hang on it.
        // A headless run draws no frame unless asked, so it prepares nothing.
        SpriteCache::PrepareAhead(ScenePictures::Shipped().For(first, options.width, options.height),
                                  ScenePictures::Shipped().SoonFor(first, options.width, options.height));
    }

    Screen::width = options.width;
    Screen::height = options.height;
    if (options.headless) {
        headlessRenderer = Renderer::CreateHeadless(options.width, options.height);
        renderer = headlessRenderer.get();
        // Nothing looks at a headless frame unless a screenshot or a capture reads it.
        if (renderer) renderer->SetDrawOnDemand(true);
    } else {
        Window::Options windowOptions;
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        windowOptions.drawing = options.drawing;
        window = std::make_unique<Window>(windowOptions);
        if (!window->IsOpen()) {
            SpriteCache::PrepareAhead({});
            std::cerr << "mizzara: cannot open a window: " << SDL_GetError() << "\n";
            return false;
        }
        renderer = window->GetRenderer();
    }
    if (!renderer) {
        std::cerr << "mizzara: cannot create a renderer: " << SDL_GetError() << "\n";
        return false;
    }

    engine = std::make_unique<Engine>();
    engine->SetRenderer(renderer);
    engine->SetSceneList(GameSceneList());
    Dump::SetFlagProvider(GameFlags::Json);

    int index = engine->SceneIndex(first);
    if (index < 0) {
        std::cerr << "mizzara: no scene named '" << first << "' (see --list-scenes)\n";
        return false;
    }
    if (!engine->LoadSceneNow(first)) {
        std::cerr << "mizzara: the scene '" << first << "' is not available yet\n";
        return false;
    }
    return true;
}

bool Application::Impl::StopRequested() {
    if (!StopSignals::Received()) return false;
    if (engine && !engine->QuitRequested()) {
        Log::Info("Stopping: signal " + std::to_string(StopSignals::Received()) + " received");
        engine->Quit();
    }
    return true;
}

void Application::Impl::Frame() {
    if (StopRequested()) return;
    double seconds = 1.0 / options.fps; // headless and scripted runs: a fixed step, so runs repeat
    if (window) {
        window->PumpEvents();
        double elapsed = window->Pace(); // holds the target frame rate
        if (options.script.empty()) seconds = elapsed;
    }
    const std::string scene = frameTimes.IsOpen() ? engine->ActiveSceneName() : std::string();
    const std::int64_t start = FrameTimeLog::NowMicros();
    engine->Frame(seconds);
    if (frameTimes.IsOpen())
        frameTimes.Write(Time::frameCount, scene, FrameTimeLog::NowMicros() - start, renderer->LastDrawMicros(), renderer->LastPresentMicros());
}

int Application::Impl::Loop() {
#ifdef __EMSCRIPTEN__
    BrowserLoop::Run([this] { Frame(); }, [this] { return engine->QuitRequested(); });
#endif
    while (!engine->QuitRequested()) Frame();
    return StopSignals::Received() ? StopSignals::ExitCode() : 0;
}

int Application::Impl::RunScript() {
    ScriptRunner runner(*engine, options.fps,
                        {[this] { Frame(); }, [this](const std::string& path) { return renderer->SaveScreenshot(path); }});
    if (auto error = runner.Run(scriptLines)) {
        if (error->line > 0)
            std::cerr << "mizzara: " << options.script << ":" << error->line << ": " << error->message << "\n";
        else
            std::cerr << "mizzara: " << error->message << "\n";
        return 2;
    }
    if (!engine->QuitRequested()) engine->Quit();
    return StopSignals::Received() ? StopSignals::ExitCode() : 0;
}

int Application::Run() {
    StopSignals::Install();
    // The script is read and refused before any window opens.
    if (!impl->options.script.empty()) {
        if (auto error = ScriptRunner::ReadFile(impl->options.script, impl->scriptLines)) {
            std::cerr << "mizzara: " << error->message << "\n";
            return 2;
        }
    }
    if (!impl->Setup()) return StopSignals::Received() ? StopSignals::ExitCode() : 1;
    if (impl->StopRequested()) return StopSignals::ExitCode();
    return impl->options.script.empty() ? impl->Loop() : impl->RunScript();
}

} // namespace mz
