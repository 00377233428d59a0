/*
 * Gives each front-end test an engine with a fixed 540 by 960 screen, folders inside the test's
 * temp directory, silent audio and a recorded share backend. Run advances the engine in steps of
 * 1/60 s, while a trace sink appends every event to one list. Events, SoundCount and
 * SceneRequested search that list, so tests clear it when earlier events must not count.
 */
#include "FrontEndFixture.h"

#include <stdexcept>

#include "core/FirstRun.h"
#include "core/SaveSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Trace.h"
#include "platform/render/Screen.h"
#include "platform/share/ShareBackend.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/SceneList.h"

namespace mz::test {

void FrontEndFixture::SetUp() {
    EngineFixture::SetUp();
    Screen::width = 540;
    Screen::height = 960;
    // The folders are set before Settings::Load, so the load already runs against the test's own.
    Files::SetDataPath(temp->Str() + "/data");
    Files::SetCachePath(temp->Str() + "/cache");
    Settings::Load();
    AudioBackend::Install(std::make_unique<NullAudioBackend>());
    auto recorder = std::make_unique<RecordingShareBackend>();
    // The raw pointer is taken before the move hands ownership to ShareBackend; the fixture must
    // not delete it.
    share = recorder.get();
    ShareBackend::Install(std::move(recorder));
    Trace::AddSink([this](const nlohmann::json& e) { events.push_back(e); });
    E().SetSceneList(GameSceneList());
}

void FrontEndFixture::TearDown() {
    EngineFixture::TearDown();
    share = nullptr;
}

void FrontEndFixture::Open(const std::string& scene) {
    // A failed ASSERT leaves this function but not the calling test, which goes on with its next
    // line.
    ASSERT_TRUE(E().LoadSceneNow(scene)) << scene;
    Frames(1);
}

void FrontEndFixture::Run(const std::vector<std::string>& lines) {
    ScriptRunner runner(E(), 60, {[this] { E().Frame(1.0 / 60.0); }, nullptr});
    if (auto err = runner.Run(lines)) ADD_FAILURE() << "script line " << err->line << ": " << err->message;
}

bool FrontEndFixture::Clickable(const std::string& handler) { return ScriptRunner::FindClickTarget(E(), handler).has_value(); }

GameObject* FrontEndFixture::Obj(const std::string& name) {
    // An object waiting for destruction is passed over, so a live one of the same name is found
    // instead.
    for (GameObject* o : E().Objects())
        if (o->name == name && !o->destroyRequested) return o;
    throw std::runtime_error("no object named " + name);
}

std::vector<nlohmann::json> FrontEndFixture::Events(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
        if (e.value("event", "") == kind) out.push_back(e);
    return out;
}

int FrontEndFixture::SoundCount(const std::string& op, const std::string& name) const {
    int n = 0;
    for (const auto& e : Events("sound"))
        if (e.value("op", "") == op && e.value("name", "") == name) ++n;
    return n;
}

bool FrontEndFixture::SceneRequested(const std::string& name) const {
    for (const auto& e : events) {
        const std::string kind = e.value("event", "");
        if ((kind == "scene" || kind == "scene_unavailable") && e.value("name", "") == name) return true;
    }
    return false;
}

void FrontEndFixture::SaveProgress(const std::function<void(DataManager&)>& change) {
    DataManager record;
    record.EpisodesUnlocked = 1;
    record.Ep1LevelsUnlocked = 1;
    // Runs after the defaults, so a test can override them.
    change(record);
    ASSERT_TRUE(SaveSystem::SaveDataManager(&record));
    Settings::SetString(std::string(FirstRun::markerKey), std::string(FirstRun::markerValue));
}

} // namespace mz::test
