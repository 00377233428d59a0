#pragma once
// A fresh engine whose data folder is the test's own temporary folder, with the silent audio
// backend, the level flags at their start values and the trace collected.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/LevelFlags.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Trace.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"

namespace mz::test {

class FoundationFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Files::SetDataPath(temp->Str() + "/data");
        Settings::Load();
        LevelFlags::ResetToStart();
        AudioBackend::Install(std::make_unique<NullAudioBackend>());
        Trace::AddSink([this](const nlohmann::json& e) { events.push_back(e); });
    }
    void TearDown() override {
        EngineFixture::TearDown();
        LevelFlags::ResetToStart();
    }

    // The events of one kind, in order.
    std::vector<nlohmann::json> Events(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e.value("event", "") == kind) out.push_back(e);
        return out;
    }
    // A live holder on an object of its own, woken as a scene would wake it.
    DataManager* MakeHolder(const std::string& name = "DataManager") {
        auto* d = E().CreateObject(name)->AddComponent<DataManager>();
        E().FlushAwake();
        return d;
    }
    AudioManager* MakeAudioManager() {
        auto* a = E().CreateObject("AudioManager")->AddComponent<AudioManager>();
        E().FlushAwake();
        return a;
    }

    std::vector<nlohmann::json> events;
};

} // namespace mz::test
