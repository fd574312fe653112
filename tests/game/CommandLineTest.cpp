/*
 * Checks how the game's command line is parsed, how its help text is laid out and how frames are
 * paced. Parsing is driven by tables: each row becomes an argv with the program name in front, and
 * either the options read or a part of the error message is compared. The help checks search the
 * finished text for each option's line and the column its description starts in. The pacer gets
 * made-up frame end times, so no test here sleeps or reads a clock.
 */
#include <gtest/gtest.h>
#include <vector>
#include "game/CommandLine.h"
#include "game/FramePacer.h"
#include "base/OptionHelp.h"
#include <sstream>

namespace {

// The fields from fps to verify hold what the options should be after a good line. In rows with an
// error they are never compared, so their values there mean nothing.
struct ParseCase {
    std::vector<const char*> args;
    int fps;
    const char* record;
    const char* replay;
    const char* verify;
    const char* error;  // part of the message; null when the line is fine
};

// The limits are tested from both sides: 0 and 1000 pass, -1 and 1001 fail. -1 is also what fps
// holds when no --fps was given, so it must be refused as input. The twenty-digit number fits no
// 64-bit integer and must give the range message instead of wrapping to some valid rate.
const ParseCase parseCases[] = {
    {{}, -1, "", "", "", nullptr},
    {{"--fps", "30"}, 30, "", "", "", nullptr},
    {{"--fps=0"}, 0, "", "", "", nullptr},
    {{"--fps", "1000"}, 1000, "", "", "", nullptr},
    {{"--record", "a.krr", "--fps", "5"}, 5, "a.krr", "", "", nullptr},
    {{"--replay", "b.krr"}, -1, "", "b.krr", "", nullptr},
    {{"--verify=c.krr"}, -1, "", "", "c.krr", nullptr},
    {{"--fps", "-1"}, -1, "", "", "", "von 0 bis 1000"},
    {{"--fps", "1001"}, -1, "", "", "", "von 0 bis 1000"},
    {{"--fps", "30x"}, -1, "", "", "", "nicht \"30x\""},
    {{"--fps", "99999999999999999999"}, -1, "", "", "", "von 0 bis 1000"},
    {{"--fps"}, -1, "", "", "", "Nach --fps fehlt der Wert."},
    {{"--record="}, -1, "", "", "", "braucht einen Dateinamen"},
    {{"--turbo"}, -1, "", "", "", "Unbekannte Option \"--turbo\"."},
    {{"fps"}, -1, "", "", "", "Unbekannte Option"},
    {{"--replay", "a", "--verify", "b"}, -1, "", "", "", "nicht zusammen"},
    {{"--record", "a", "--replay", "b"}, -1, "", "", "", "--record geht nicht"},
};

TEST(CommandLine, ReadsOptionsAndNamesEveryMistake)
{
    for (const ParseCase& c : parseCases) {
        std::vector<const char*> argv{"kriechrennen"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string trace;
        for (const char* arg : c.args)
            trace += std::string(arg) + " ";
        SCOPED_TRACE(trace);

        // Fresh for each row, so that a value read from one line cannot satisfy the next.
        CommandLineOptions options;
        std::string error;
        const bool ok = parseCommandLine(int(argv.size()), argv.data(), options, error);
        if (c.error) {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(options.fps, c.fps);
        EXPECT_EQ(options.recordPath, c.record);
        EXPECT_EQ(options.replayPath, c.replay);
        EXPECT_EQ(options.verifyPath, c.verify);
    }
}

// --help (or -h) wins over whatever else the line says, a mistake before it aside.
TEST(CommandLine, HelpIsAskedForAnywhereOnTheLine)
{
    // The third row has --record together with --replay, a pair parseCases expects to fail; after
    // --help it must pass.
    const struct {
        std::vector<const char*> args;
        bool help;
    } cases[] = {
        {{"--help"}, true},
        {{"-h"}, true},
        {{"--fps", "30", "--help", "--record", "a", "--replay", "b"}, true},
        {{"--fps", "30"}, false},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"kriechrennen"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CommandLineOptions options;
        std::string error;
        EXPECT_TRUE(parseCommandLine(int(argv.size()), argv.data(), options, error)) << error;
        EXPECT_EQ(options.showHelp, c.help) << c.args.size();
    }
    CommandLineOptions options;
    std::string error;
    // --help takes no value, so this is a mistake in the help option itself and must not count as
    // a request for help.
    const char* wrongFirst[] = {"kriechrennen", "--help=1"};
    EXPECT_FALSE(parseCommandLine(2, wrongFirst, options, error));
}

// Every option the game takes has its one line, and the texts stand in one column.
TEST(CommandLine, HelpNamesEveryOptionOnALineOfItsOwn)
{
    const std::string help = commandLineHelp();
    // rfind with position 0 can match only at the very start, so this asks whether the help begins
    // with the usage line and a blank line.
    EXPECT_EQ(help.rfind(commandLineUsage() + "\n\n", 0), 0u) << help;
    // npos stands for "no column yet": the first option sets it and the later ones must agree.
    size_t column = std::string::npos;
    for (const char* option : {"--fps N", "--record DATEI", "--replay DATEI", "--verify DATEI", "--strecke NAME",
                               "--strecken", "--bestenliste URL", "--name NAME", "--no-records", "--help"}) {
        SCOPED_TRACE(option);
        // The leading line break and the two spaces on either side keep a mention in the usage
        // line, or a longer option with the same beginning, from matching.
        const size_t at = help.find("\n  " + std::string(option) + "  ");
        ASSERT_NE(at, std::string::npos) << help;
        const size_t lineEnd = help.find('\n', at + 1);
        const std::string line = help.substr(at + 1, lineEnd - at - 1);
        // Starts just behind the option: for "--fps N" that is 2 + 7 = 9, and the first non-blank
        // from there is the text's column.
        const size_t text = line.find_first_not_of(' ', 2 + std::string(option).size());
        ASSERT_NE(text, std::string::npos) << "no text: " << line;
        if (column == std::string::npos)
            column = text;
        EXPECT_EQ(text, column) << line;
    }
}

TEST(OptionHelp, LinesUpTheTextsAfterTheWidestOption)
{
    // "--lang" is widest with 6 characters, so texts start at 2 + 6 + 2 = 10 and "--a N", with 5,
    // gets three blanks. An empty value name adds no blank of its own.
    EXPECT_EQ(optionHelpText("Aufruf: x [--a N] [--lang]", {{"--a", "N", "eins"}, {"--lang", "", "zwei"}}),
              "Aufruf: x [--a N] [--lang]\n\n"
              "  --a N   eins\n"
              "  --lang  zwei\n");
}

TEST(FramePacer, SleepsTheRestOfEachPeriodAndNeverCatchesUpInABurst)
{
    // Frame ends (seconds) at 10 frames per second, and the sleep after each.
    const struct {
        double frameEnd, sleep;
    } frames[] = {
        {0.00, 0.10},  // the first period starts now
        {0.13, 0.07},  // a 30 ms frame: the next starts at 0.2
        {0.20, 0.10},  // an instant frame
        {0.55, 0.00},  // late by far: no sleep ...
        {0.58, 0.07},  // ... and the next period counts from the late frame
    };
    // One pacer takes all rows in order, since each sleep depends on the period left by the frame
    // before. At 0.55 the deadline of 0.4 has passed; the next is 0.65, hence 0.07 after 0.58.
    FramePacer pacer(10);
    for (const auto& f : frames)
        EXPECT_NEAR(pacer.sleepAfterFrame(f.frameEnd), f.sleep, 1e-9) << f.frameEnd;

    FramePacer uncapped(0);
    EXPECT_EQ(uncapped.sleepAfterFrame(1.0), 0.0);
    FramePacer vsync(CommandLineOptions::vsyncFps);
    EXPECT_EQ(vsync.sleepAfterFrame(1.0), 0.0) << "vsync paces itself";
}

}  // namespace
