// The progress record and its save file: first run, round trip, the logged failures, interrupted
// and damaged saves, and the single live holder across scene loads.
#include <filesystem>
#include <fstream>
#include <functional>

#include "FoundationFixture.h"
#include "core/FirstRun.h"
#include "core/SaveSystem.h"

namespace mz::test {
namespace {

// A file that cannot be read gives an empty string, the same as an empty file. Tests that need to
// tell the two apart ask Files::Exists.
std::string ReadBytes(const std::string& path) { return Files::ReadAll(path).value_or(""); }

// Writes straight to the given path, past the temporary file and backup of a real save, so a test
// can place exactly the bytes it wants.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds a record that Decode accepts: counters up to 18, stars from 0 to 3 and no negative score.
// The seed makes records differ, so a test can tell which save it got back: Ep2LevelsUnlocked is 7
// for seed 0 and 8 for seed 1. Keep new values within those ranges, or the record would count as
// damaged.
GameData SampleRecord(int seed) {
    GameData d;
    d.EpisodesUnlocked = 2 + seed % 2;
    d.Ep1LevelsUnlocked = 18;
    d.Ep2LevelsUnlocked = 7 + seed;
    d.Ep3LevelsUnlocked = 1;
    // The score arrays follow different formulas, so values written to the wrong episode or slot
    // would show up in a comparison.
    for (int i = 0; i < levelsPerEpisode; ++i) {
        d.EP1BestScores[i] = static_cast<float>(i + seed);
        d.EP2BestScores[i] = static_cast<float>(2 * i);
        d.EP3BestScores[i] = static_cast<float>(i % 5);
        d.EP1Stars[i] = (i + seed) % 4;
        d.EP2Stars[i] = i % 3;
        d.EP3Stars[i] = 3;
    }
    // The last slot gets fixed values whatever the seed, which gives the tests a known result at
    // the very end of the arrays.
    d.EP1BestScores[17] = 37.0f;
    d.EP1Stars[17] = 2;
    return d;
}

class SaveSystemTest : public FoundationFixture {
protected:
    std::string path() const { return SaveSystem::SavePath(); }
};

TEST_F(SaveSystemTest, SaveFileLivesInTheDataFolder) {
    EXPECT_EQ(path(), temp->Str() + "/data/jlsm.jl");
}

TEST_F(SaveSystemTest, VeryFirstStartCreatesTheInitialRecordThenTheMarker) {
    DataManager* holder = MakeHolder();
    ASSERT_TRUE(FirstRun::IsFirstRun());
    FirstRun::Initialise();

    // Decodes the main file's own bytes instead of calling LoadDataManager, which could also
    // answer from a backup.
    auto saved = SaveSystem::Decode(ReadBytes(path()));
    ASSERT_TRUE(saved);
    GameData expected;
    expected.EpisodesUnlocked = 1;
    expected.Ep1LevelsUnlocked = 1;
    EXPECT_EQ(*saved, expected) << "counters 1, 1, 0, 0 and 18 zeros in every array";
    EXPECT_EQ(GameData(*holder), expected);

    EXPECT_EQ(Settings::GetString(std::string(FirstRun::markerKey)), FirstRun::markerValue);
    // The marker goes in only after the record is on disk.
    int saveAt = -1, markerAt = -1;
    // Keeps the first save and the last marker write; -1 means not seen. With the order reversed,
    // a stop between the two steps would leave a marker without a record, and the next start would
    // no longer count as the first.
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        if (events[i]["event"] == "save" && saveAt < 0) saveAt = i;
        if (events[i]["event"] == "setting" && events[i]["key"] == FirstRun::markerKey) markerAt = i;
    }
    ASSERT_GE(saveAt, 0);
    EXPECT_GT(markerAt, saveAt);
    EXPECT_FALSE(FirstRun::IsFirstRun());
}

TEST_F(SaveSystemTest, LaterStartsLoadTheRecordInsteadOfResettingIt) {
    DataManager* holder = MakeHolder();
    FirstRun::Initialise();
    holder->Ep1LevelsUnlocked = 9;
    holder->EP1BestScores[3] = 12.0f;
    holder->SaveGameData();
    holder->Ep1LevelsUnlocked = 2; // unsaved change, lost at the next start
    // The marker exists by now, so this call loads the file: 9 comes back and the unsaved 2 is
    // lost.
    FirstRun::Initialise();
    EXPECT_EQ(holder->Ep1LevelsUnlocked, 9);
    EXPECT_EQ(holder->EP1BestScores[3], 12.0f);
    EXPECT_EQ(holder->EpisodesUnlocked, 1);
}

TEST_F(SaveSystemTest, LosingTheSettingsDoesNotWipeTheSavedProgress) {
    DataManager* holder = MakeHolder();
    FirstRun::Initialise();
    holder->CopyFrom(SampleRecord(2));
    ASSERT_TRUE(holder->SaveGameData());
    // The holder is emptied so that the progress found in it later must have come from the file.
    holder->CopyFrom(GameData{});
    Settings::DeleteAll(); // the settings file went missing or was damaged; the save file did not

    // The marker went with the settings, so this counts as a first run although a save file
    // exists. Initialise therefore has to look for saved progress before it creates a fresh
    // record.
    ASSERT_TRUE(FirstRun::IsFirstRun());
    FirstRun::Initialise();
    EXPECT_EQ(GameData(*holder), SampleRecord(2));
    auto saved = SaveSystem::Decode(ReadBytes(path()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, SampleRecord(2)) << "the saved record was not replaced by a fresh one";
    EXPECT_TRUE(Logged(LogLevel::Warning, "The first-run marker is missing but the progress was saved; keeping the saved progress"));
    EXPECT_FALSE(FirstRun::IsFirstRun()) << "the marker is written again";
}

TEST_F(SaveSystemTest, EveryFieldReadsBackUnchanged) {
    DataManager* holder = MakeHolder();
    const GameData record = SampleRecord(1);
    holder->CopyFrom(record);
    ASSERT_TRUE(holder->SaveGameData());
    EXPECT_EQ(Events("save").size(), 1u);

    holder->CopyFrom(GameData{});
    holder->LoadGameData();
    EXPECT_EQ(GameData(*holder), record);
    EXPECT_EQ(holder->EP1BestScores[17], 37.0f);
    EXPECT_EQ(holder->EP1Stars[17], 2);

    // The record built for saving owns its arrays: changing it leaves the holder alone.
    GameData copy(*holder);
    copy.EP2Stars[0] = 3;
    // SampleRecord(1) has 0 in this slot, so a 3 could only get here if the copy shared its array
    // with the holder.
    EXPECT_NE(holder->EP2Stars[0], 3);
}

TEST_F(SaveSystemTest, MissingFileIsLoggedAndTheHolderKeepsItsValues) {
    // The first run is done, so a missing file was deleted outside the game.
    Settings::SetString(std::string(FirstRun::markerKey), std::string(FirstRun::markerValue));
    DataManager* holder = MakeHolder();
    holder->CopyFrom(SampleRecord(0));
    EXPECT_FALSE(SaveSystem::LoadDataManager());
    EXPECT_TRUE(Logged(LogLevel::Error, "Save file not found in " + path()));
    // A load that finds nothing must not clear the holder, since what it holds is what the next
    // save writes.
    holder->LoadGameData();
    EXPECT_EQ(GameData(*holder), SampleRecord(0));
    // The next save writes a new file from what the holder holds.
    holder->SaveGameData();
    EXPECT_EQ(SaveSystem::LoadDataManager(), SampleRecord(0));
}

TEST_F(SaveSystemTest, DeletingLogsWhatHappened) {
    DataManager* holder = MakeHolder();
    // Nothing has been saved yet, so this first call covers deleting without a file.
    holder->DeleteAllSaveDirectory();
    EXPECT_TRUE(Logged(LogLevel::Error, "No save data to delete file not found in " + path()));
    EXPECT_FALSE(Files::Exists(path()));

    holder->SaveGameData();
    holder->SaveGameData(); // a second save leaves a backup behind
    ASSERT_TRUE(Files::Exists(SaveSystem::BackupPath()));
    holder->DeleteAllSaveDirectory();
    EXPECT_TRUE(Logged(LogLevel::Info, "Data path /jlsm.jl Reset Complete"));
    EXPECT_FALSE(Files::Exists(path()));
    EXPECT_FALSE(Files::Exists(SaveSystem::BackupPath())) << "a reset must not be undone by the backup";
}

TEST_F(SaveSystemTest, EachSaveKeepsThePreviousRecordAsBackup) {
    DataManager* holder = MakeHolder();
    holder->CopyFrom(SampleRecord(0));
    holder->SaveGameData();
    holder->CopyFrom(SampleRecord(1));
    holder->SaveGameData();
    // The first save had no earlier file to keep. The second one keeps record 0 as the backup and
    // puts record 1 in the main file, so the two are one save apart.
    EXPECT_EQ(SaveSystem::Decode(ReadBytes(SaveSystem::BackupPath())), SampleRecord(0));
    EXPECT_EQ(SaveSystem::Decode(ReadBytes(path())), SampleRecord(1));
}

TEST_F(SaveSystemTest, AnInterruptedSaveLeavesTheOldRecordReadable) {
    DataManager* holder = MakeHolder();
    holder->CopyFrom(SampleRecord(0));
    holder->SaveGameData();
    const std::string temp = AtomicFile::TempPath(path());

    // Killed while writing the new copy: half a record lies next to the old file.
    WriteBytes(temp, SaveSystem::Encode(SampleRecord(1)).substr(0, 100));
    EXPECT_EQ(SaveSystem::LoadDataManager(), SampleRecord(0));

    // The write itself fails (here: the temporary name is taken by a folder).
    std::filesystem::remove(temp);
    // A folder of that name cannot be opened for writing, whatever rights the test runs with.
    // Taking away write permission would not stop root.
    std::filesystem::create_directory(temp);
    holder->CopyFrom(SampleRecord(1));
    EXPECT_FALSE(holder->SaveGameData());
    // The one event belongs to the save at the start of the test.
    EXPECT_EQ(Events("save").size(), 1u) << "a failed save is not reported as a save";
    EXPECT_EQ(SaveSystem::LoadDataManager(), SampleRecord(0));

    // Once the obstacle is gone the next save goes through and tidies up.
    std::filesystem::remove(temp);
    // A leftover temporary file must not block a save: it is overwritten, and its name is gone
    // once the new record is in place.
    WriteBytes(temp, "stale");
    EXPECT_TRUE(holder->SaveGameData());
    EXPECT_EQ(SaveSystem::LoadDataManager(), SampleRecord(1));
    EXPECT_FALSE(Files::Exists(temp));
}

struct Damage {
    const char* what;
    // Takes the intact file's bytes by value and returns what is to be written back in their
    // place.
    std::function<std::string(std::string)> apply;
};

TEST_F(SaveSystemTest, DamagedFileFallsBackToTheBackupElseLeavesTheHolderAlone) {
    // The cases rely on the file's layout: the marker starts at index 0, the format number is at
    // index 6 and the checksum is at the end. Index 200 must lie inside the encoded record. The
    // flips change a single bit and leave the length alone, so a check of the size would not
    // notice them.
    const std::vector<Damage> damages = {
        {"a flipped byte", [](std::string b) { return b.substr(0, 200) + static_cast<char>(b[200] ^ 0x10) + b.substr(201); }},
        {"a flipped checksum byte", [](std::string b) { b.back() ^= 0x01; return b; }},
        {"truncated", [](std::string b) { return b.substr(0, b.size() / 2); }},
        {"empty", [](std::string) { return std::string(); }},
        {"one byte too many", [](std::string b) { return b + "x"; }},
        {"wrong marker", [](std::string b) { b[0] = 'X'; return b; }},
        {"another format number", [](std::string b) { b[6] = 9; return b; }},
        {"a foreign file", [](std::string) { return std::string("{\"EpisodesUnlocked\": 3}"); }},
    };
    DataManager* holder = MakeHolder();
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Every round starts without a backup and with an empty log; otherwise the error of the
        // round before would satisfy the check. The main file is still the damaged one from that
        // round, and the first save below replaces it.
        Files::Delete(SaveSystem::BackupPath());
        Log::ClearCaptured();

        holder->CopyFrom(SampleRecord(0));
        holder->SaveGameData();
        holder->CopyFrom(SampleRecord(1));
        holder->SaveGameData();
        WriteBytes(path(), damage.apply(ReadBytes(path())));

        // With the holder zeroed, record 0 can only come from the backup, because the damaged file
        // was made from record 1.
        holder->CopyFrom(GameData{});
        holder->LoadGameData();
        EXPECT_TRUE(Logged(LogLevel::Error, "Save file damaged: " + path()));
        EXPECT_EQ(GameData(*holder), SampleRecord(0)) << "the backup holds the save before";

        Files::Delete(SaveSystem::BackupPath());
        holder->CopyFrom(SampleRecord(1));
        // The main file is still damaged, as the load above restored the holder and not the file.
        // With the backup deleted too, nothing is left to load.
        holder->LoadGameData();
        EXPECT_EQ(GameData(*holder), SampleRecord(1)) << "nothing readable: the holder stays as it was";
    }
}

// A valid record has level counters from 0 to 18, stars from 0 to 3 and best scores that are
// numbers and not negative.
TEST_F(SaveSystemTest, ValuesNoScreenCouldUseCountAsDamage) {
    const std::vector<std::pair<const char*, std::function<void(GameData&)>>> cases = {
        {"counter above 18", [](GameData& d) { d.Ep2LevelsUnlocked = 19; }},
        {"negative counter", [](GameData& d) { d.EpisodesUnlocked = -1; }},
        {"four stars", [](GameData& d) { d.EP3Stars[4] = 4; }},
        {"negative stars", [](GameData& d) { d.EP1Stars[0] = -1; }},
        {"not a number", [](GameData& d) { d.EP2BestScores[1] = std::nanf(""); }},
        {"negative best score", [](GameData& d) { d.EP1BestScores[1] = -3.0f; }},
    };
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        GameData d = SampleRecord(0);
        spoil(d);
        // These bytes come straight from Encode and were not altered afterwards, so it is the
        // values themselves that Decode has to refuse.
        EXPECT_FALSE(SaveSystem::Decode(SaveSystem::Encode(d)));
    }
    // The unspoiled record must decode; without this check, a Decode that refused everything would
    // pass the loop.
    EXPECT_TRUE(SaveSystem::Decode(SaveSystem::Encode(SampleRecord(0))));
}

TEST_F(SaveSystemTest, SavingOverADamagedFileKeepsTheLastGoodBackup) {
    DataManager* holder = MakeHolder();
    holder->CopyFrom(SampleRecord(0));
    holder->SaveGameData();
    // The second save puts record 0 in the backup as well. The save over the garbage must then
    // leave that backup alone instead of replacing it with the unreadable file.
    holder->SaveGameData();
    WriteBytes(path(), "garbage");
    holder->CopyFrom(SampleRecord(1));
    holder->SaveGameData();
    EXPECT_EQ(SaveSystem::Decode(ReadBytes(SaveSystem::BackupPath())), SampleRecord(0));
    EXPECT_EQ(SaveSystem::Decode(ReadBytes(path())), SampleRecord(1));
}

TEST_F(SaveSystemTest, FirstHolderSurvivesSceneReloadsAndTheNewcomerGoes) {
    // Each load of MainMenu builds another holder, as the menu scene does, while Other has none.
    // That gives both situations the first holder must survive.
    E().SetSceneList({
        {"MainMenu", [](Engine& e) { e.CreateObject("DataManager")->AddComponent<DataManager>(); }},
        {"Other", [](Engine& e) { e.CreateObject("Empty"); }},
    });
    ASSERT_TRUE(E().LoadSceneNow("MainMenu"));
    Ref<DataManager> first = DataManager::instance;
    ASSERT_TRUE(first);
    // Marks the first holder, since a newcomer would have 0 here.
    first->EP1BestScores[5] = 30.0f;

    // Other shows that the holder outlives a scene without one. The two loads of MainMenu then
    // each bring a rival that has to go.
    for (const char* scene : {"Other", "MainMenu", "MainMenu"}) {
        SCOPED_TRACE(scene);
        E().LoadScene(scene);
        // LoadScene is carried out while frames run, so the new scene and the removal of the
        // duplicate are there to be checked only after them.
        Frames(2);
        EXPECT_EQ(DataManager::instance.Get(), first.Get());
        EXPECT_EQ(first->EP1BestScores[5], 30.0f);
        int holders = 0;
        for (GameObject* o : E().Objects())
            if (o->GetComponent<DataManager>()) ++holders;
        EXPECT_EQ(holders, 1);
    }

    // The progress reset's ending: the holder is discarded, the reloaded menu's own copy takes over.
    GameObject::Destroy(first->gameObject);
    Frames(1);
    EXPECT_FALSE(DataManager::instance);
    E().LoadScene("MainMenu");
    Frames(1);
    ASSERT_TRUE(DataManager::instance);
    // The record is all zeros, not the first-run one, because FirstRun::Initialise is not called
    // here.
    EXPECT_EQ(GameData(*DataManager::instance), GameData{});
}

TEST_F(SaveSystemTest, ProgressResetThenMainMenuGivesAFirstRunRecord) {
    DataManager* holder = MakeHolder();
    FirstRun::Initialise();
    holder->CopyFrom(SampleRecord(1));
    holder->SaveGameData();
    Settings::SetString("Story", "Done");

    FirstRun::ResetProgress();
    EXPECT_TRUE(Settings::All().empty());
    EXPECT_FALSE(Files::Exists(path()));
    // The reset clears the files but not the holder in memory, which still has record 1. If it
    // lived on, its next save would write the old progress back.
    GameObject::Destroy(holder->gameObject);
    Frames(1);

    DataManager* fresh = MakeHolder();
    ASSERT_EQ(DataManager::instance.Get(), fresh);
    // Marker and save file are both gone, so this takes the path of a very first start and writes
    // the initial record.
    FirstRun::Initialise();
    GameData expected;
    expected.EpisodesUnlocked = 1;
    expected.Ep1LevelsUnlocked = 1;
    EXPECT_EQ(SaveSystem::LoadDataManager(), expected);
    // Story was set before the reset, so a second key here would mean that it survived.
    EXPECT_EQ(Settings::All().size(), 1u) << "only the marker";
}

} // namespace
} // namespace mz::test
