#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include "autopilot/Autopilot.h"
#include "game/FakeInput.h"
#include "game/LapTiming.h"
#include "game/Tick.h"
#include "game/Update.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "autopilot/ShippedLevelWorld.h"
#include "support/BuildPaths.h"

namespace {

// Three laps of the autopilot on the shipped level, recorded through the
// game's own recorder, and the lines a replay of it must print.
const std::string goldenReplay = std::string(sourceFolder()) + "/tests/data/replays/three-laps.krr";
const std::string goldenLines = std::string(sourceFolder()) + "/tests/data/replays/three-laps.txt";

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class GoldenReplay : public ShippedLevelTest {
protected:
    // Plays replay on a fresh world in frames of dt (0: ticks only, as
    // --verify does) and returns what the player printed.
    std::string play(const Replay& replay, double dt)
    {
        fresh();
        std::ostringstream out;
        ReplayPlayer player(replay, out);
        setTickSource(&player);
        if (dt == 0.0) {
            TickInput in;
            while (player.next(*world, in))
                player.ticked(*world, tickWorld(*world, in));
        } else {
            for (int frame = 0; gRunning && frame < 1000000; ++frame) {
                input.now += dt;
                updateWorld(*world, Vec3(0.0f), Vec3(0.0f), dt);
            }
        }
        setTickSource(nullptr);
        if (!player.diverged())
            player.reportEnd(*world);
        return out.str();
    }

    FakeInput input;
};

TEST_F(GoldenReplay, VerifiedAndReplayedAtTwoFrameRatesGivesTheRecordedLaps)
{
    Replay replay;
    std::string message;
    ASSERT_TRUE(readReplayFile(goldenReplay, replay, message)) << message;
    const std::string expected = fileText(goldenLines);
    ASSERT_NE(expected.find("Runde 3: "), std::string::npos) << "three laps recorded";

    EXPECT_EQ(play(replay, 0.0), expected) << "verified";
    EXPECT_EQ(play(replay, 1.0 / 60.0), expected) << "at 60 frames per second";
    EXPECT_EQ(play(replay, 1.0 / 7.0), expected) << "at 7 frames per second";
}

TEST_F(GoldenReplay, FlippedChecksumByteIsReportedAtItsTick)
{
    Replay replay;
    std::string message;
    ASSERT_TRUE(readReplayFile(goldenReplay, replay, message)) << message;
    ASSERT_GT(replay.checksums.size(), 10u);
    const size_t k = 9;  // the tenth second
    replay.checksums[k] ^= uint64_t(0x40) << 24;

    const std::string out = play(replay, 0.0);
    EXPECT_NE(out.find("Replay weicht ab bei Tick 600\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Replay beendet"), std::string::npos);
    EXPECT_EQ(world->tickCount, 600) << "no tick runs after the divergence";
}

// The golden replay of each track: its file, its lines, its level.
struct GoldenTrack {
    const char* scene;
    const char* replay;  // under tests/data/replays/, with its lines beside it as .txt
};

const GoldenTrack goldenTracks[] = {
    {"Scene/track1.scene", "three-laps"},
    {"Scene/track2.scene", "track2"},
    {"Scene/track3.scene", "track3"},
    {"Scene/track4.scene", "track4"},
};

// Writes the golden replays anew: the autopilot drives three laps of every
// track through the real recorder. Run on purpose only
// (scripts/record-golden-replay.sh); the committed files must then be checked
// in together with their lines.
TEST_F(GoldenReplay, DISABLED_Record)
{
    for (const GoldenTrack& track : goldenTracks) {
        SCOPED_TRACE(track.scene);
        scenePath = track.scene;
        fresh();
        std::unique_ptr<CentreLine> line;
        {
            // The line is taken from the snail on its mark, after the first tick's restart.
            TickInput none;
            tickWorld(*world, none);
            line = std::make_unique<CentreLine>(world->drawable(world->trackIndex), snailPosition(*world),
                                                snailForward(*world));
        }
        fresh();
        Autopilot pilot(*line, input, {70.0f, 35.0f});
        AutopilotTicks pilotTicks(pilot);
        ReplayRecorder recorder(pilotTicks);
        setTickSource(&recorder);

        std::ostringstream lines;
        const Replay nothing;
        ReplayPlayer printer(nothing, lines);  // prints the gate and lap lines as a replay of it will
        TickInput in;
        // Three lap ends, then one more second of driving.
        int64_t stopAt = -1;
        while ((stopAt < 0 || world->tickCount < stopAt) && world->tickCount < 20 * 60 * ticksPerSecond) {
            ASSERT_TRUE(recorder.next(*world, in));
            printer.ticked(*world, tickWorld(*world, in));
            ASSERT_FALSE(world->restartPending) << "the autopilot fell";
            ASSERT_EQ(world->rescue.count, 0) << "the autopilot was rescued";
            if (world->lapCount == 4 && stopAt < 0)
                stopAt = world->tickCount + ticksPerSecond;
        }
        setTickSource(nullptr);
        recorder.finish(*world);
        printer.reportEnd(*world);

        const std::string base = std::string(sourceFolder()) + "/tests/data/replays/" + track.replay;
        std::string message;
        ASSERT_TRUE(writeReplayFile(base + ".krr", recorder.replay, message)) << message;
        std::ofstream(base + ".txt", std::ios::binary) << lines.str();
        std::printf("%s\n%s", track.scene, lines.str().c_str());
    }
}

}  // namespace
