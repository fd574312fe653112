/*
 * Starts the real game as a child process and judges it by its exit code and the text it prints.
 * One test shortens the golden replay to its first lap, takes the lines of a --verify run as the
 * expected result, and demands the same lines from normal playback at two frame rates. The other
 * gives the game bad files and options and expects an error message, exit code 1 and an empty
 * standard output. Both start the game through one helper that gives each run its own X server and
 * log folder, so runs may overlap.
 */
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include "e2e/GameProcess.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayFormat.h"
#include "support/TempDir.h"
#include "support/BuildPaths.h"

// The real game binary playing and verifying replays on its own X server.
namespace {

namespace fs = std::filesystem;

const std::string goldenReplay = std::string(sourceFolder()) + "/tests/data/replays/three-laps.krr";
// The first 44 seconds of the golden run: the start and the end of lap 1.
constexpr size_t shortTicks = 44 * 60;
// A replay runs at the normal pace; start-up takes a few seconds more.
constexpr double replaySeconds = 300.0;

struct GameRun {
    int exitCode;
    std::string out, err;
};

// Both logs are read only after the wait, and into the result before the locals go. Locals are
// destroyed in reverse order, so the log folder and the display outlive the child process that
// uses them.
GameRun runGame(const std::vector<std::string>& args, double seconds)
{
    XvfbServer xserver;
    TempDir logs;
    std::vector<std::string> argv{gameProgram()};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess game(argv, sourceFolder(), xserver.display, logs.path / "stdout", logs.path / "stderr");
    const int code = game.wait(seconds);
    return {code, readFile(logs.path / "stdout"), readFile(logs.path / "stderr")};
}

// The lines a replay adds: laps and its end.
std::string replayLines(const std::string& out)
{
    std::istringstream in(out);
    std::string line, lines;
    while (std::getline(in, line))
        if (line.rfind("Runde ", 0) == 0 || line.rfind("Replay ", 0) == 0)
            lines += line + "\n";
    return lines;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    // The size test must come first: with a longer tail the unsigned subtraction would wrap around
    // and compare would throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(ReplayBinary, ReplayAtFiveAndTwentyFpsAndVerifyPrintTheSameLines)
{
    Replay replay;
    std::string message;
    ASSERT_TRUE(readReplayFile(goldenReplay, replay, message)) << message;
    // Ticks and checksums have to be cut together, one checksum for 60 ticks: 44 * 60 = 2640 ticks
    // keep 44 checksums.
    replay.ticks.resize(shortTicks);
    replay.checksums.resize(shortTicks / 60);
    TempDir dir;
    const std::string path = (dir.path / "lap1.krr").string();
    ASSERT_TRUE(writeReplayFile(path, replay, message)) << message;

    const GameRun verified = runGame({"--verify", path}, replaySeconds);
    ASSERT_EQ(verified.exitCode, 0) << verified.err;
    const std::string expected = replayLines(verified.out);
    EXPECT_NE(expected.find("Runde 1: 00:"), std::string::npos) << verified.out;
    EXPECT_NE(expected.find("Replay beendet nach 2640 Ticks bei "), std::string::npos) << verified.out;
    // From the last replay line on, the output must be exactly that line and the closing one, so
    // anything printed between them fails here.
    EXPECT_TRUE(endsWith(verified.out, expected.substr(expected.rfind("Replay")) + "Spiel beendet!\n"));

    // Both at once: each runs for the replay's whole game time.
    GameRun slow, fast;
    // The thread writes only slow and this one only fast, and neither is read before the join. The
    // option order differs between the runs, so both orders are covered.
    std::thread slowRun([&] { slow = runGame({"--replay", path, "--fps", "5"}, replaySeconds); });
    fast = runGame({"--fps", "20", "--replay", path}, replaySeconds);
    slowRun.join();
    for (const GameRun* run : {&slow, &fast}) {
        SCOPED_TRACE(run == &slow ? "--fps 5" : "--fps 20");
        EXPECT_EQ(run->exitCode, 0) << run->err;
        EXPECT_EQ(replayLines(run->out), expected);
        EXPECT_TRUE(endsWith(run->out, "Spiel beendet!\n"));
    }
}

TEST(ReplayBinary, BadFilesAndOptionsStopBeforeAnyWindowWithCodeOne)
{
    TempDir dir;
    const std::string golden = readFile(goldenReplay);
    ASSERT_GT(golden.size(), 1000u);
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"cut short", {"--verify", dir.write("kurz.krr", golden.substr(0, golden.size() / 2))},
         "ist abgeschnitten."},
        {"foreign", {"--replay", dir.write("bild.krr", "GIF89a\x01\x00\x01\x00")},
         "ist keine Kriechrennen-Aufzeichnung."},
        {"missing", {"--replay", (dir.path / "fehlt.krr").string()}, "l\xe4sst sich nicht lesen: nicht gefunden."},
        {"unwritable record", {"--record", (dir.path / "fehlt" / "lauf.krr").string()},
         "kann nicht geschrieben werden"},
        {"unknown option", {"--schneller"}, "Unbekannte Option \"--schneller\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GameRun run = runGame(c.args, 60.0);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // With two arguments the second is the file's path, which the message must name. The
        // unknown option stands alone, and its expected text already contains it.
        if (c.args.size() > 1) {
            EXPECT_NE(run.err.find(c.args[1]), std::string::npos) << "names the file: " << run.err;
        }
        EXPECT_EQ(run.out, "") << "nothing loaded, no window";
    }
}

}  // namespace
