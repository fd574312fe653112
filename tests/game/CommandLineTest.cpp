#include <gtest/gtest.h>
#include <vector>
#include "game/CommandLine.h"
#include "game/FramePacer.h"

namespace {

struct ParseCase {
    std::vector<const char*> args;
    int fps;
    const char* record;
    const char* replay;
    const char* verify;
    const char* error;  // part of the message; null when the line is fine
};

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
    FramePacer pacer(10);
    for (const auto& f : frames)
        EXPECT_NEAR(pacer.sleepAfterFrame(f.frameEnd), f.sleep, 1e-9) << f.frameEnd;

    FramePacer uncapped(0);
    EXPECT_EQ(uncapped.sleepAfterFrame(1.0), 0.0);
    FramePacer vsync(CommandLineOptions::vsyncFps);
    EXPECT_EQ(vsync.sleepAfterFrame(1.0), 0.0) << "vsync paces itself";
}

}  // namespace
