/*
 * Runs the game as a child process against a leaderboard on this machine and checks what reaches
 * the board, what stays in the outbox and what the console says. The fixture gives a test its own
 * data and config folders, and the game runs within one test share them, so a name, key or waiting
 * record left by the first run is found by the second. Records are driven by a --verify run of the
 * golden replay; tests that need a playing game start a session and end it with Escape.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <chrono>
#include <filesystem>
#include <iostream>
#include "base/TimeText.h"
#include "e2e/GameProcess.h"
#include "leaderboard/SilentServer.h"
#include "race/LoadRaceLevel.h"
#include "server/GoldenRecord.h"
#include "support/TempDir.h"
#include "support/BuildPaths.h"

// The real game and the real leaderboard server on 127.0.0.1, the player's
// files in temporary XDG folders.
namespace {

namespace fs = std::filesystem;

class GameOnTheBoard : public ::testing::Test {
protected:
    // Set outside the fixture object, so it outlives the test: TearDown has to put it back, or
    // later tests would run with it on.
    void SetUp() override { gameKeepsRecords = true; }
    void TearDown() override { gameKeepsRecords = false; }

    std::map<std::string, std::string> folders() const
    {
        return {{"XDG_DATA_HOME", data.path.string()}, {"XDG_CONFIG_HOME", config.path.string()}};
    }

    // --verify of the golden replay with the given options; its console.
    std::string verifyGolden(const std::vector<std::string>& options)
    {
        // Paths in argv are relative to the source folder, where the game is started. The options
        // go last, and an exit code other than 0 fails the test but still returns the console for
        // the caller's checks.
        std::vector<std::string> argv = {gameProgram(), "--verify", "tests/data/replays/three-laps.krr"};
        argv.insert(argv.end(), options.begin(), options.end());
        Program game(argv, sourceFolder(), folders());
        EXPECT_EQ(game.wait(300), 0) << game.console() << game.errorConsole();
        return game.console() + game.errorConsole();
    }

    size_t waiting() const
    {
        // Counts the .rekord files directly in the outbox. The search does not go into subfolders,
        // so a record moved to "abgelehnt" no longer counts as waiting; a missing outbox gives 0.
        size_t files = 0;
        const fs::path outbox = data.path / "kriechrennen" / "ausgang";
        if (fs::exists(outbox))
            for (const auto& entry : fs::directory_iterator(outbox))
                files += entry.path().extension() == ".rekord";
        return files;
    }

    static std::string board(ServerProcess& server)
    {
        // 16 hex digits and the closing zero. The padding keeps leading zeros, so a fingerprint of
        // 0x1f is asked for as 000000000000001f.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx",
                      static_cast<unsigned long long>(goldenRecord().levelFingerprint));
        // A request that gets no answer is a null result and becomes an empty string, so a search
        // in it fails the expectation instead of crashing the test.
        const auto answer = server.client().Get((std::string("/api/v1/strecken/") + hex + "/bestenliste").c_str());
        return answer ? answer->body : "";
    }

    static std::string url(const ServerProcess& server) { return "http://127.0.0.1:" + std::to_string(server.port); }

    TempDir data, config;
    const std::string goldenTime = formatTime(goldenRecord().lapSeconds);
};

// Waits until the game's console holds `text`; false when the game ends or the deadline passes first.
bool waitForLine(GameSession& session, const std::string& text, double seconds)
{
    // The text is looked for before the game's state, so a line that is already there counts even
    // when the game has ended since.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (session.out().find(text) == std::string::npos) {
        if (!session.game.running() || std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// Two runs on the same folders: the first passes --name and sends the record, the second passes
// only the address and has to show that record as the world's.
TEST_F(GameOnTheBoard, ARecordIsSentByItselfAndTheNextStartShowsTheWorldRecord)
{
    ServerProcess server({});
    const std::string console = verifyGolden({"--bestenliste", url(server), "--name", "Anna"});
    EXPECT_NE(console.find("Rekord gesendet: " + goldenTime + ", Rang 1"), std::string::npos) << console;
    EXPECT_NE(board(server).find("\"Anna\""), std::string::npos) << board(server);
    EXPECT_EQ(waiting(), 0u) << "the outbox keeps what has arrived";
    // The player file holds the key that goes with the name, so only its owner may read or write
    // it.
    struct stat info {};
    ASSERT_EQ(stat((config.path / "kriechrennen" / "spieler").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The name and key come from the player file now.
    GameSession session(sourceFolder(), {"--bestenliste", url(server)},
                        {{"XDG_DATA_HOME", data.path.string()}, {"XDG_CONFIG_HOME", config.path.string()}});
    ASSERT_TRUE(session.startPlaying(120)) << session.out() << session.err();
    EXPECT_TRUE(waitForLine(session, "Weltrekord: " + goldenTime + " von Anna", 120)) << session.out() << session.err();
    session.send("key Escape");
    EXPECT_EQ(session.game.wait(30), 0);
}

TEST_F(GameOnTheBoard, ARecordSetWhileTheBoardIsDownArrivesOnTheNextStart)
{
    // The inner block destroys the silent server before the game starts; its port number is kept
    // to have an address where nothing listens.
    int closedPort = 0;
    {
        SilentServer gone;  // a port that was free a moment ago, closed again
        closedPort = gone.port;
    }
    const std::string down = verifyGolden({"--bestenliste", "http://127.0.0.1:" + std::to_string(closedPort), "--name", "Anna"});
    EXPECT_NE(down.find("Bestenliste nicht erreichbar: "), std::string::npos) << down;
    EXPECT_NE(down.find("Neuer Rekord: "), std::string::npos) << down;
    // The laps were stored as files of their own, not replaced by the fastest, so the next start
    // has three to deal with.
    EXPECT_EQ(waiting(), 3u) << "each of the three laps beat the one before it";

    ServerProcess server({});
    // No --name here: the name stored by the first run has to be enough to send what waited.
    const std::string up = verifyGolden({"--bestenliste", url(server)});
    EXPECT_NE(up.find("Rekord gesendet: " + goldenTime + ", Rang 1"), std::string::npos) << up;
    EXPECT_EQ(waiting(), 0u);
    EXPECT_NE(board(server).find("\"Anna\""), std::string::npos);
}

TEST_F(GameOnTheBoard, ARecordTheBoardRefusesMovesAsideWithItsReason)
{
    // A lap whose stored poses no longer match its drive: pose 100 is raised by 0.5. It is put
    // into the outbox before the game starts, so it waits beside the good record that the same run
    // sets.
    LapRecord moved = goldenRecord();
    moved.poses[100].position.z += 0.5f;
    data.write("kriechrennen/ausgang/0000000000000001.rekord", recordBytes(moved));

    ServerProcess server({});
    const std::string console = verifyGolden({"--bestenliste", url(server), "--name", "Anna"});
    EXPECT_NE(console.find("Bestenliste lehnt den Rekord ab: Geisterbahn weicht ab bei Tick"), std::string::npos)
        << console;
    EXPECT_NE(console.find("Rekord gesendet: "), std::string::npos) << "the good one goes all the same";
    // The refused lap keeps its file name and gets a .grund file of the same stem with the board's
    // reason. Both have left the outbox proper, which is why nothing waits any more.
    const fs::path refused = data.path / "kriechrennen" / "ausgang" / "abgelehnt";
    EXPECT_TRUE(fs::exists(refused / "0000000000000001.rekord"));
    EXPECT_NE(readFile(refused / "0000000000000001.grund").find("Geisterbahn weicht ab bei Tick"), std::string::npos);
    EXPECT_EQ(waiting(), 0u);
}

TEST_F(GameOnTheBoard, FramesKeepComingWhileTheBoardNeverAnswersAndEscapeQuitsAtOnce)
{
    // Declared before the session, so it is destroyed after it and the board stays silent for as
    // long as the game runs.
    SilentServer silent;
    GameSession session(sourceFolder(), {"--bestenliste", silent.url(), "--name", "Anna"},
                        {{"XDG_DATA_HOME", data.path.string()}, {"XDG_CONFIG_HOME", config.path.string()}});
    ASSERT_TRUE(session.startPlaying(120)) << session.out() << session.err();
    EXPECT_TRUE(session.waitForFrames(20, 120)) << "frames stopped while the board said nothing";
    EXPECT_EQ(session.out().find("Weltrekord"), std::string::npos);

    // The clock starts before the key is sent, so the time includes the game noticing the key,
    // stopping its network work and ending the process.
    const auto pressed = std::chrono::steady_clock::now();
    session.send("key Escape");
    EXPECT_EQ(session.game.wait(30), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
    std::cout << "Escape to exit with a silent board: " << seconds << " s" << std::endl;
    // The network's own limit is 15 s; the shutdown of the window and GL takes its time besides.
    EXPECT_LT(seconds, 5.0);
}

}  // namespace
