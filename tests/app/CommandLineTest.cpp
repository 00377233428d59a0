// The executable's flags parse as documented and refuse what they cannot use.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace mz {
namespace {

// Passes nine flags in one call, so each must take just its own value and leave the next flag
// alone.
TEST(CommandLineTest, ParsesTheRunFlags) {
    auto r = ParseCommandLine({"--headless", "--data-dir", "/tmp/d", "--cache-dir", "/tmp/c", "--scene", "EP1Level3",
                                 "--script", "s.txt", "--trace", "-", "--size", "1080x1920", "--fps", "30", "--renderer", "card"});
    // A failure stops the test here with the parser's message, before the line below dereferences
    // options.
    ASSERT_TRUE(r.options) << r.error;
    const CommandLine& c = *r.options;
    // No action flag was given, so the action stays at Run.
    EXPECT_EQ(c.action, CommandLine::Action::Run);
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.dataDir, "/tmp/d");
    EXPECT_EQ(c.cacheDir, "/tmp/c");
    EXPECT_EQ(c.scene, "EP1Level3");
    EXPECT_EQ(c.script, "s.txt");
    // A lone "-" is kept as the value of --trace, not taken for another flag.
    EXPECT_EQ(c.trace, "-");
    EXPECT_EQ(c.width, 1080);
    EXPECT_EQ(c.height, 1920);
    EXPECT_EQ(c.fps, 30);
    EXPECT_EQ(c.drawing, WindowDrawing::Card);
}

TEST(CommandLineTest, DefaultsAndActions) {
    auto r = ParseCommandLine({});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->width, 540);
    EXPECT_EQ(r.options->height, 960);
    EXPECT_EQ(r.options->fps, 60);
    EXPECT_EQ(r.options->drawing, WindowDrawing::Auto);
    EXPECT_FALSE(r.options->headless);
    // An action flag may stand beside a run flag: --data-dir does not change the action.
    EXPECT_EQ(ParseCommandLine({"--print-save", "--data-dir", "x"}).options->action, CommandLine::Action::PrintSave);
    EXPECT_EQ(ParseCommandLine({"--list-scenes"}).options->action, CommandLine::Action::ListScenes);
}

TEST(CommandLineTest, RefusesBadInputWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The values are misshapen ("540" has no height), out of range (a width or rate of 0), unknown
    // or missing. A bare --renderer lists its choices, while a bare --scene gets the general
    // message.
    const Case cases[] = {
        {{"--size", "540"}, "--size needs WxH, e.g. 540x960"},
        {{"--size", "0x960"}, "--size needs WxH, e.g. 540x960"},
        {{"--fps", "fast"}, "--fps needs a whole number from 1 to 1000"},
        {{"--renderer", "gpu"}, "--renderer needs auto, card or software"},
        {{"--renderer"}, "--renderer needs auto, card or software"},
        {{"--fps", "0"}, "--fps needs a whole number from 1 to 1000"},
        {{"--scene"}, "--scene needs a value"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--print-save", "--list-scenes"}, "choose one of --list-scenes, --print-save, --print-settings, --help, --version"},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        // The first argument labels a failure, so no case may have an empty list.
        EXPECT_FALSE(r.options) << c.args[0];
        // Messages are compared whole, so a change of wording in the parser has to be made in the
        // table too.
        EXPECT_EQ(r.error, c.error);
    }
}

} // namespace
} // namespace mz
