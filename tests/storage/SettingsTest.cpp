// The settings store: empty defaults, persistence, delete-all, atomic rewrites and damaged files.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "platform/core/Trace.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"

namespace mz::test {
namespace {

class SettingsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The data folder is set before Load, so that the process-wide store is read from this
        // test's empty folder and keeps nothing from an earlier test. Both need the base SetUp,
        // which creates temp.
        Files::SetDataPath(temp->Str());
        Settings::Load();
        // Added after the base SetUp, which clears the sinks. It captures this, so it must not
        // outlive the fixture; EngineFixture::TearDown clears it.
        Trace::AddSink([this](const nlohmann::json& e) {
            if (e["event"] == "setting" || e["event"] == "settings_cleared") events.push_back(e);
        });
    }
    std::string OnDisk() const { return Files::ReadAll(Settings::FilePath()).value_or(""); }
    std::vector<nlohmann::json> events;
};

TEST_F(SettingsTest, NeverWrittenKeysReadEmpty) {
    EXPECT_EQ(Settings::GetString("Music"), "");
    EXPECT_FALSE(Settings::HasKey("Music"));
    EXPECT_FALSE(Files::Exists(Settings::FilePath())) << "reading writes nothing";
}

TEST_F(SettingsTest, WritesPersistAndAreTraced) {
    Settings::SetString("Music", "on");
    Settings::SetString("Sound", "off");
    Settings::SetString("Music", "off");
    // Objects compare by content, not by key order; the third write replaced "on" for Music, so
    // two keys remain after three events.
    EXPECT_EQ(nlohmann::json::parse(OnDisk()), (nlohmann::json{{"Music", "off"}, {"Sound", "off"}}));
    EXPECT_FALSE(Files::Exists(Settings::FilePath() + ".tmp"));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], (nlohmann::json{{"event", "setting"}, {"key", "Music"}, {"value", "off"}, {"frame", 0}, {"time", 0.0}}));

    // Loading again replaces the values in memory with those on disk, so the reads below prove
    // persistence.
    Settings::Load();
    EXPECT_EQ(Settings::GetString("Sound"), "off");
    EXPECT_TRUE(Settings::HasKey("Music"));
}

TEST_F(SettingsTest, TheSameValueAgainIsTracedButNotRewritten) {
    Settings::SetString("Music", "on");
    // Something else in the file shows whether the file was written again from memory.
    std::ofstream(Settings::FilePath(), std::ios::trunc) << "{\"Music\": \"on\", \"Marker\": \"x\"}";
    Settings::SetString("Music", "on");
    // Two keys mean that Marker survived; a rewrite from memory would leave Music alone, size 1.
    EXPECT_EQ(nlohmann::json::parse(OnDisk()).size(), 2u) << "an unchanged value leaves the file alone";
    EXPECT_EQ(events.size(), 2u) << "and is traced all the same";
    std::filesystem::remove(Settings::FilePath());
    Settings::SetString("Music", "on");
    EXPECT_EQ(nlohmann::json::parse(OnDisk()), (nlohmann::json{{"Music", "on"}})) << "a file gone is written again";
    Settings::SetString("Music", "off");
    EXPECT_EQ(nlohmann::json::parse(OnDisk()), (nlohmann::json{{"Music", "off"}}));
}

TEST_F(SettingsTest, DeleteAllEmptiesTheStoreOnDisk) {
    Settings::SetString("Story", "Done");
    Settings::SetString("TutorialEpisode1", "Done");
    Settings::DeleteAll();
    EXPECT_TRUE(Settings::All().empty());
    // Without this reload the next read would only show that memory was emptied, not the file.
    Settings::Load();
    EXPECT_EQ(Settings::GetString("Story"), "");
    EXPECT_EQ(events.back()["event"], "settings_cleared");
}

TEST_F(SettingsTest, AnInterruptedRewriteLeavesTheLastGoodFile) {
    Settings::SetString("Music", "on");
    const std::string good = OnDisk();
    // A crash mid-rewrite leaves only a partial temporary file; the store on disk is untouched.
    std::ofstream(Settings::FilePath() + ".tmp") << "{\"Music\": \"of";
    Settings::Load();
    EXPECT_EQ(Settings::GetString("Music"), "on");
    EXPECT_EQ(OnDisk(), good);
    // The next write has to get past the leftover temporary file and keep Music beside the new
    // key.
    Settings::SetString("Sound", "on");
    EXPECT_EQ(Settings::GetString("Music"), "on");
    EXPECT_EQ(nlohmann::json::parse(OnDisk()).size(), 2u);
}

TEST_F(SettingsTest, DamagedFileIsKeptAsideAtTheFirstWrite) {
    // A cut-off object, an array, a value that is no string and an existing but empty file all
    // count as damaged.
    for (const char* damaged : {"{\"Music\": \"on\"", "[\"Music\"]", "{\"Music\": 1}", ""}) {
        SCOPED_TRACE(damaged);
        // Each round drops the copy set aside and the log entries of the round before, so its
        // checks cannot pass on them.
        std::filesystem::remove(Settings::DamagedPath());
        std::ofstream(Settings::FilePath(), std::ios::trunc) << damaged;
        Log::ClearCaptured();
        Settings::Load();
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Settings file damaged: " + Settings::FilePath() +
                                                       "; starting with empty settings"));
        EXPECT_EQ(Settings::GetString("Music"), "");
        EXPECT_EQ(OnDisk(), damaged) << "not overwritten by reading";

        Settings::SetString("Sound", "on");
        // The fallback "missing" tells an absent copy from the last case's empty content.
        EXPECT_EQ(Files::ReadAll(Settings::DamagedPath()).value_or("missing"), damaged);
        EXPECT_EQ(nlohmann::json::parse(OnDisk()), (nlohmann::json{{"Sound", "on"}}));
    }
}

TEST_F(SettingsTest, ChangingTheDataFolderReadsThatFoldersStore) {
    Settings::SetString("Music", "on");
    Files::SetDataPath(temp->Str() + "/other/");
    EXPECT_EQ(Files::DataPath(), temp->Str() + "/other");
    // No Load is called: changing the folder alone makes the next read use that folder's store,
    // and changing back finds "on" again.
    EXPECT_EQ(Settings::GetString("Music"), "");
    Files::SetDataPath(temp->Str());
    EXPECT_EQ(Settings::GetString("Music"), "on");
}

} // namespace
} // namespace mz::test
