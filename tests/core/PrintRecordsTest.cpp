// --print-save and --print-settings: the JSON they print and their exit codes.
#include <fstream>
#include <sstream>

#include "FoundationFixture.h"
#include "app/PrintRecords.h"
#include "core/SaveSystem.h"

namespace mz::test {
namespace {

using PrintRecordsTest = FoundationFixture;

// A failed call returns 1 and writes nothing, so the same stream can be used again below and then
// holds exactly one JSON document.
TEST_F(PrintRecordsTest, PrintSaveShowsTheTenFields) {
    std::ostringstream out;
    EXPECT_EQ(PrintSave(out), 1) << "no save file yet";
    EXPECT_TRUE(out.str().empty());

    DataManager* holder = MakeHolder();
    holder->Ep2LevelsUnlocked = 4;
    holder->EP3BestScores[17] = 37.0f;
    holder->EP1Stars[17] = 2;
    holder->SaveGameData();
    ASSERT_EQ(PrintSave(out), 0);
    auto doc = nlohmann::json::parse(out.str());
    // Ten fields are four counters and six arrays: best scores and stars for each of the three
    // episodes.
    EXPECT_EQ(doc.size(), 10u);
    for (const char* array : {"EP1BestScores", "EP1Stars", "EP2BestScores", "EP2Stars", "EP3BestScores", "EP3Stars"})
        EXPECT_EQ(doc.at(array).size(), 18u) << array;
    EXPECT_EQ(doc["Ep2LevelsUnlocked"], 4);
    EXPECT_EQ(doc["EP3BestScores"][17], 37.0);
    EXPECT_EQ(doc["EP1Stars"][17], 2);

    // The holder was saved once, so there is no earlier file to serve as backup. The unnamed
    // stream closes at the end of the statement, so the damaged bytes are on disk before the next
    // call.
    std::ofstream(SaveSystem::SavePath(), std::ios::trunc) << "damaged";
    std::ostringstream again;
    EXPECT_EQ(PrintSave(again), 1) << "damaged and no backup";
}

TEST_F(PrintRecordsTest, PrintSettingsShowsTheStore) {
    std::ostringstream out;
    // No setting has been written yet, so there is no store to print.
    EXPECT_EQ(PrintSettings(out), 1);
    Settings::SetString("Music", "on");
    Settings::SetString("Story", "Done");
    ASSERT_EQ(PrintSettings(out), 0);
    EXPECT_EQ(nlohmann::json::parse(out.str()), (nlohmann::json{{"Music", "on"}, {"Story", "Done"}}));

    // The array is cut off before its closing bracket, so it cannot be parsed as JSON.
    std::ofstream(Settings::FilePath(), std::ios::trunc) << "[1, 2";
    std::ostringstream again;
    EXPECT_EQ(PrintSettings(again), 1);
}

} // namespace
} // namespace mz::test
