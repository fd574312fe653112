// Start-up failures of the real binary: the message on standard error and
// exit code 1.
#include <gtest/gtest.h>
#include "e2e/GameProcess.h"
#include "support/FixtureLevel.h"
#include "support/TempDir.h"
#include "support/BuildPaths.h"

namespace {

TEST(StartUpFailure, WithoutAUsableDisplayTheWindowCannotBeOpened)
{
    // The message in the player's encoding: the single byte 0xF6 for the
    // o-umlaut without a locale, as everything the game prints, UTF-8 for a
    // UTF-8 locale.
    const struct {
        const char* what;
        Environment environment;
        std::string line;
    } cases[] = {
        {"no locale", {}, "Glfw Fenster konnte nicht ge\xf6" "ffnet werden.\n"},
        {"C.UTF-8", {{"LANG", "C.UTF-8"}}, "Glfw Fenster konnte nicht ge\xc3\xb6" "ffnet werden.\n"},
        {"LC_ALL=C over a UTF-8 LANG", {{"LANG", "C.UTF-8"}, {"LC_ALL", "C"}},
         "Glfw Fenster konnte nicht ge\xf6" "ffnet werden.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, logs;
        FixtureLevel().write(dir);
        // A display number no X server listens on.
        ChildProcess game({gameProgram()}, dir.path, ":4093", logs.path / "stdout", logs.path / "stderr",
                          c.environment);
        EXPECT_EQ(game.wait(60.0), 1);
        EXPECT_EQ(readFile(logs.path / "stderr"), c.line);
        EXPECT_EQ(readFile(logs.path / "stdout"), "Initialisierung fehlgeschlagen\n");
    }
}

// What the binary answers before it opens a window: the lines, the exit
// code, and nothing else.
TEST(StartUpAnswers, HelpMissingDataNoTracksAndARunOfAnotherTrack)
{
    namespace fs = std::filesystem;
    const fs::path game = sourceFolder();
    const fs::path replays = game / "tests/data/replays";
    TempDir empty, dataWithoutTracks;
    fs::create_directories(dataWithoutTracks.path / "Scene");
    fs::create_directories(dataWithoutTracks.path / "Shader");
    const struct {
        const char* what;
        std::vector<std::string> args;
        fs::path workDir;
        int exitCode;
        const char* out;  // a part of standard output; "" for none at all
        const char* err;  // a part of standard error; "" for none at all
    } cases[] = {
        {"--help", {"--help"}, empty.path, 0, "\n  --strecken  ", ""},
        {"-h beside a mistake", {"--fps", "3", "-h"}, empty.path, 0, "Aufruf: kriechrennen", ""},
        {"no data here", {}, empty.path, 1, "", "fehlen in "},
        {"--strecken without data", {"--strecken"}, empty.path, 1, "", "./play.sh"},
        {"--strecken without tracks", {"--strecken"}, dataWithoutTracks.path, 1, "", "Keine Strecken in "},
        {"a run of track 2 on track 1", {"--strecke", "track1", "--verify", (replays / "track2.krr").string()}, game,
         1, "", "gefahren; --strecke track2 w\xe4hlt diese Strecke."},
        {"a run of track 2 without --strecke", {"--verify", (replays / "track2.krr").string()}, game, 0,
         "wurde auf Passstrasse (track2) gefahren.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir logs;
        std::vector<std::string> argv = {gameProgram()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ChildProcess process(argv, c.workDir, ":4093", logs.path / "stdout", logs.path / "stderr");
        EXPECT_EQ(process.wait(120.0), c.exitCode);
        const std::string out = readFile(logs.path / "stdout"), err = readFile(logs.path / "stderr");
        if (*c.out) {
            EXPECT_NE(out.find(c.out), std::string::npos) << out;
        }
        if (!*c.err) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err.find(c.err), std::string::npos) << err;
            EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
        }
        if (c.exitCode != 0) {
            EXPECT_EQ(out, "");
        }
    }
}

}  // namespace
