/*
 * Runs the built game as a child process against a leaderboard server and follows a lap record
 * from the golden replay through the outbox in the player's data folder to the board, and back
 * again as a world record or a ghost. The tests judge by console text, exit codes, files on disk
 * and the server's JSON answers. Runs that share the fixture's folders see each other's records,
 * outbox and player file, and several tests rely on that order. A server must be up before a game
 * that is to reach it. The failure cases cover a closed port, a refused record and a board that
 * stays silent.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include "base/TimeText.h"
#include <nlohmann/json.hpp>
#include "replay/ReplayFile.h"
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

// Google Test builds a new fixture for each test, so the folders start empty and nothing carries
// over from one test to the next.
class GameOnTheBoard : public ::testing::Test {
protected:
    // gameKeepsRecords is a flag shared with code outside this fixture; TearDown switches it off
    // again so that other tests in the same program do not inherit it.
    void SetUp() override { gameKeepsRecords = true; }
    void TearDown() override { gameKeepsRecords = false; }

    // Environment for a child process. Passing the same two folders to several runs makes them one
    // player; a test that wants a stranger builds its own map.
    std::map<std::string, std::string> folders() const
    {
        return {{"XDG_DATA_HOME", data.path.string()}, {"XDG_CONFIG_HOME", config.path.string()}};
    }

    // --verify of the golden replay with the given options; its console.
    std::string verifyGolden(const std::vector<std::string>& options)
    {
        // The replay path is relative, so it resolves only with the source folder handed to
        // Program below.
        std::vector<std::string> argv = {gameProgram(), "--verify", "tests/data/replays/three-laps.krr"};
        argv.insert(argv.end(), options.begin(), options.end());
        Program game(argv, sourceFolder(), folders());
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failure the console is still returned and the caller's checks
        // run as well.
        EXPECT_EQ(game.wait(300), 0) << game.console() << game.errorConsole();
        // Both outputs are joined, so callers can look for a line without knowing which one it
        // went to.
        return game.console() + game.errorConsole();
    }

    // Counts the records still to be sent. The iterator does not go into subfolders, so records
    // moved to "abgelehnt" are left out, and a missing outbox counts as 0.
    size_t waiting() const
    {
        size_t files = 0;
        const fs::path outbox = data.path / "kriechrennen" / "ausgang";
        if (fs::exists(outbox))
            for (const auto& entry : fs::directory_iterator(outbox))
                files += entry.path().extension() == ".rekord";
        return files;
    }

    // The raw JSON text of the golden level's lap list, or an empty string when the request gets
    // no answer. The status is not looked at, so an error body comes back as it is.
    static std::string board(ServerProcess& server)
    {
        // Sixteen hex digits, padded with leading zeros, and the closing null make 17 characters.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx",
                      static_cast<unsigned long long>(goldenRecord().levelFingerprint));
        const auto answer = server.client().Get((std::string("/api/v1/strecken/") + hex + "/bestenliste").c_str());
        return answer ? answer->body : "";
    }

    // The board's laps of the golden record's level, best first.
    static nlohmann::json boardRows(ServerProcess& server)
    {
        // With exceptions turned off, a body that is not JSON gives a discarded value. That is no
        // object, so the caller gets an empty array instead of a throw.
        const nlohmann::json answer = nlohmann::json::parse(board(server), nullptr, false);
        return answer.is_object() && answer.contains("bestenliste") ? answer["bestenliste"] : nlohmann::json::array();
    }

    // The record file of the board's best lap, as its "Laden" link gives it, saved in data.
    std::string downloadBest(ServerProcess& server)
    {
        // Rows are best first, so row 0 is the lap wanted. An empty string stands for failure here
        // and for any status other than 200; callers must check for it before using the path.
        const nlohmann::json rows = boardRows(server);
        if (rows.empty())
            return "";
        const auto file = server.client().Get(("/api/v1/runden/" + std::to_string(rows[0]["id"].get<int64_t>())).c_str());
        return file && file->status == 200 ? data.write("runde.rekord", file->body) : "";
    }

    static std::string url(const ServerProcess& server) { return "http://127.0.0.1:" + std::to_string(server.port); }

    TempDir data, config;
    // Taken from the golden record itself, so the expected console lines follow the replay if its
    // time changes.
    const std::string goldenTime = formatTime(goldenRecord().lapSeconds);
};

// Waits until the game's console holds `text`; false when the game ends or the deadline passes first.
bool waitForLine(GameSession& session, const std::string& text, double seconds)
{
    // The steady clock keeps the deadline right even when the system time is changed during the
    // wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The whole console so far is searched, so a line printed before the call counts at once, even
    // if the game has ended since.
    while (session.out().find(text) == std::string::npos) {
        if (!session.game.running() || std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// One full round trip: the first run sends the record and writes the player file, the second run,
// with no --name, reads the record back from the board.
TEST_F(GameOnTheBoard, ARecordIsSentByItselfAndTheNextStartShowsTheWorldRecord)
{
    ServerProcess server({});
    const std::string console = verifyGolden({"--bestenliste", url(server), "--name", "Anna", "--senden"});
    // The server starts with an empty board, which is why the lap must come out at rank 1.
    EXPECT_NE(console.find("Rekord gesendet: " + goldenTime + ", Rang 1"), std::string::npos) << console;
    EXPECT_NE(board(server).find("\"Anna\""), std::string::npos) << board(server);
    EXPECT_EQ(waiting(), 0u) << "the outbox keeps what has arrived";
    struct stat info {};
    ASSERT_EQ(stat((config.path / "kriechrennen" / "spieler").c_str(), &info), 0);
    // The mask drops the file type bits. 0600 lets only the owner read and write the file, which
    // holds the player's key.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The name and key come from the player file now.
    GameSession session(sourceFolder(), {"--bestenliste", url(server)},
                        {{"XDG_DATA_HOME", data.path.string()}, {"XDG_CONFIG_HOME", config.path.string()}});
    ASSERT_TRUE(session.startPlaying(120)) << session.out() << session.err();
    EXPECT_TRUE(waitForLine(session, "Weltrekord: " + goldenTime + " von Anna", 120)) << session.out() << session.err();
    session.send("key Escape");
    EXPECT_EQ(session.game.wait(30), 0);
}

// Whoever replays a shipped run does not own its track's record: a run from a
// file sends nothing unless --senden says it is the player's own.
TEST_F(GameOnTheBoard, ARunFromAFileSendsNothingWithoutSenden)
{
    // The first part checks --verify, the second --replay; both must find a new record and still
    // keep it to themselves.
    ServerProcess server({});
    const std::string verified = verifyGolden({"--bestenliste", url(server), "--name", "Anna"});
    EXPECT_NE(verified.find("Neuer Rekord: " + goldenTime), std::string::npos) << verified;
    EXPECT_NE(verified.find("Bestenliste: Die Rekorde einer Aufzeichnung gehen nur mit --senden hinaus."),
              std::string::npos)
        << verified;
    EXPECT_EQ(verified.find("Rekord gesendet"), std::string::npos) << verified;
    EXPECT_TRUE(boardRows(server).empty()) << board(server);
    EXPECT_EQ(waiting(), 0u) << "nor kept for a later send";

    // --replay of the run's first lap, once without and once with --senden, both at once.
    Replay replay;
    std::string message;
    ASSERT_TRUE(readReplayFile(std::string(sourceFolder()) + "/tests/data/replays/three-laps.krr", replay, message));
    // At 60 ticks a second this keeps 2400 ticks. Lap 1 ends near tick 2276, so it fits whole, and
    // the two seconds left are far too short for a second lap. The checksums are cut to match, one
    // for each second.
    replay.ticks.resize(40 * 60);  // lap 1 ends at 37.93 s
    replay.checksums.resize(40);
    TempDir runs;
    const std::string lap1 = (runs.path / "lap1.krr").string();
    ASSERT_TRUE(writeReplayFile(lap1, replay, message)) << message;
    // The golden run above has already left its records in data, so reusing that folder would
    // leave this lap with nothing to beat. The two games also share no folder with each other, as
    // they run at the same time.
    TempDir firstData, otherData, otherConfig;  // no record yet: the replayed lap is one
    const auto replayed = [&](const TempDir& home, const TempDir& config, std::vector<std::string> options) {
        std::vector<std::string> argv = {"--replay", lap1, "--bestenliste", url(server), "--name", "Bert"};
        argv.insert(argv.end(), options.begin(), options.end());
        return std::make_unique<GameSession>(sourceFolder(), argv,
                                             Environment{{"XDG_DATA_HOME", home.path.string()},
                                                         {"XDG_CONFIG_HOME", config.path.string()}});
    };
    // Both games are started before either is waited for. They talk to the same server, so the
    // single row found later shows which of them sent.
    auto without = replayed(firstData, config, {});
    auto with = replayed(otherData, otherConfig, {"--senden"});
    EXPECT_EQ(without->game.wait(300), 0) << without->out() << without->err();
    EXPECT_EQ(with->game.wait(300), 0) << with->out() << with->err();
    EXPECT_NE(without->out().find("Neuer Rekord: 00:37:93"), std::string::npos) << without->out();
    // The lap is 0.65 s slower than the author's, 37.93 against 37.28, and still earns gold.
    EXPECT_NE(without->out().find("Medaille: Gold (Autorenzeit 00:37:28)"), std::string::npos)
        << "a replayed lap's medal, against the shipped author run:\n" << without->out();
    EXPECT_EQ(without->out().find("Rekord gesendet"), std::string::npos) << without->out();
    EXPECT_NE(with->out().find("Rekord gesendet: 00:37:93, Rang 1"), std::string::npos) << with->out() << with->err();
    const nlohmann::json rows = boardRows(server);
    // Fatal, because the next check reads row 0.
    ASSERT_EQ(rows.size(), 1u) << board(server);
    EXPECT_EQ(rows[0]["name"], "Bert") << "only the run sent with --senden";
    EXPECT_EQ(waiting(), 0u);
    // waiting() looks only into data, so this run's own folder needs a check of its own; here not
    // even the outbox folder may exist.
    EXPECT_FALSE(fs::exists(firstData.path / "kriechrennen" / "ausgang")) << "nothing put aside to send later";
}

// A lap downloaded from the board races as the ghost once it has been driven
// here; on another track it is refused before any window opens.
TEST_F(GameOnTheBoard, ADownloadedLapRacesAsTheGhostWithGeist)
{
    ServerProcess server({});
    verifyGolden({"--bestenliste", url(server), "--name", "Anna", "--senden"});
    const std::string lap = downloadBest(server);
    // Stops here when the download failed, since --geist would otherwise be given an empty path.
    ASSERT_FALSE(lap.empty()) << board(server);

    // A player with no records of their own, so the ghost can only come from the downloaded file.
    TempDir player;
    GameSession session(sourceFolder(), {"--geist", lap},
                        {{"XDG_DATA_HOME", player.path.string()}, {"XDG_CONFIG_HOME", config.path.string()}});
    ASSERT_TRUE(session.startPlaying(120)) << session.out() << session.err();
    // rfind with position 0 matches only at the start, so the ghost line has to be the first thing
    // the game prints.
    EXPECT_EQ(session.out().rfind("Geist: " + goldenTime + " aus " + lap + "\n", 0), 0u) << session.out();
    EXPECT_TRUE(session.waitForFrames(5, 120));
    session.send("key Escape");
    EXPECT_EQ(session.game.wait(30), 0) << session.err();

    Program elsewhere({gameProgram(), "--geist", lap, "--strecke", "Passstrasse"}, sourceFolder(), folders());
    EXPECT_EQ(elsewhere.wait(60), 1);
    const std::string refusal = elsewhere.errorConsole();
    // Only the beginning of the message is pinned down; the rest of its wording is free.
    EXPECT_EQ(refusal.rfind("Fehler: Die Aufzeichnung \"" + lap + "\" wurde auf Inselrunde gefahren; --strecke track1 w", 0),
              0u)
        << refusal;
    // Exactly one line break means the refusal is a single line with no further errors behind it.
    EXPECT_EQ(std::count(refusal.begin(), refusal.end(), '\n'), 1) << refusal;
    EXPECT_EQ(elsewhere.console(), "") << "no window, no banner";
}

// The chooser lists the chosen track's laps on the board; Right and Enter
// download, prove and race one.
TEST_F(GameOnTheBoard, TheChooserRacesALapOffTheBoard)
{
    ServerProcess server({});
    verifyGolden({"--bestenliste", url(server), "--name", "Anna", "--senden"});
    TempDir player;
    GameSession session(sourceFolder(), {"--bestenliste", url(server)},
                        {{"XDG_DATA_HOME", player.path.string()}, {"XDG_CONFIG_HOME", config.path.string()}});
    ASSERT_TRUE(session.startPlaying(120)) << session.out() << session.err();
    // Once the world record is shown the board has answered, so the key presses do not race
    // against the first request.
    ASSERT_TRUE(waitForLine(session, "Weltrekord: " + goldenTime + " von Anna", 120)) << session.out();
    for (const char* key : {"Tab", "Right", "Return"}) {
        session.send(std::string("key ") + key);
        // Three frames between keys give the game time to act on one before the next arrives.
        ASSERT_TRUE(session.waitForFrames(3, 120)) << key << "\n" << session.out() << session.err();
    }
    EXPECT_TRUE(waitForLine(session, "Geist: " + goldenTime + " von Anna (Platz 1)", 120))
        << session.out() << session.err();
    EXPECT_TRUE(waitForLine(session, "Strecke: Inselrunde", 10)) << "Enter drove a fresh race";
    session.send("key Escape");
    EXPECT_EQ(session.game.wait(30), 0);
}

// The first run must end well although nobody answers: verifyGolden expects exit code 0 here too.
TEST_F(GameOnTheBoard, ARecordSetWhileTheBoardIsDownArrivesOnTheNextStart)
{
    int closedPort = 0;
    {
        // The inner block ends the listener's life before the game starts. Only the port number is
        // kept, so connections to it are refused.
        SilentServer gone;  // a port that was free a moment ago, closed again
        closedPort = gone.port;
    }
    const std::string down = verifyGolden({"--bestenliste", "http://127.0.0.1:" + std::to_string(closedPort), "--name", "Anna", "--senden"});
    EXPECT_NE(down.find("Bestenliste nicht erreichbar: "), std::string::npos) << down;
    EXPECT_NE(down.find("Neuer Rekord: "), std::string::npos) << down;
    // Every improvement is queued as a file of its own; a later, faster lap does not replace those
    // already waiting.
    EXPECT_EQ(waiting(), 3u) << "each of the three laps beat the one before it";

    ServerProcess server({});
    // No --name this time: the name Anna checked below comes from the first run's player file in
    // the shared config folder.
    const std::string up = verifyGolden({"--bestenliste", url(server), "--senden"});
    EXPECT_NE(up.find("Rekord gesendet: " + goldenTime + ", Rang 1"), std::string::npos) << up;
    EXPECT_EQ(waiting(), 0u);
    EXPECT_NE(board(server).find("\"Anna\""), std::string::npos);
}

// A refused record must neither block the queue nor be sent again and again, so it leaves the
// outbox together with the server's reason.
TEST_F(GameOnTheBoard, ARecordTheBoardRefusesMovesAsideWithItsReason)
{
    LapRecord moved = goldenRecord();
    // Shifting a single pose by 0.5 is enough: the recorded path no longer agrees with the one the
    // server works out from the lap.
    moved.poses[100].position.z += 0.5f;
    // Put into the outbox before the game starts, so the game finds it as if left over from an
    // earlier run.
    data.write("kriechrennen/ausgang/0000000000000001.rekord", recordBytes(moved));

    ServerProcess server({});
    const std::string console = verifyGolden({"--bestenliste", url(server), "--name", "Anna", "--senden"});
    EXPECT_NE(console.find("Bestenliste lehnt den Rekord ab: Geisterbahn weicht ab bei Tick"), std::string::npos)
        << console;
    EXPECT_NE(console.find("Rekord gesendet: "), std::string::npos) << "the good one goes all the same";
    // The record and its reason share one base name, with the endings .rekord and .grund.
    const fs::path refused = data.path / "kriechrennen" / "ausgang" / "abgelehnt";
    EXPECT_TRUE(fs::exists(refused / "0000000000000001.rekord"));
    EXPECT_NE(readFile(refused / "0000000000000001.grund").find("Geisterbahn weicht ab bei Tick"), std::string::npos);
    EXPECT_EQ(waiting(), 0u);
}

// Requests to the board must hold up neither drawing nor quitting.
TEST_F(GameOnTheBoard, FramesKeepComingWhileTheBoardNeverAnswersAndEscapeQuitsAtOnce)
{
    SilentServer silent;
    GameSession session(sourceFolder(), {"--bestenliste", silent.url(), "--name", "Anna"},
                        {{"XDG_DATA_HOME", data.path.string()}, {"XDG_CONFIG_HOME", config.path.string()}});
    ASSERT_TRUE(session.startPlaying(120)) << session.out() << session.err();
    EXPECT_TRUE(session.waitForFrames(20, 120)) << "frames stopped while the board said nothing";
    EXPECT_EQ(session.out().find("Weltrekord"), std::string::npos);

    // Taken before the key is sent, so the time covers its delivery and the whole shutdown.
    const auto pressed = std::chrono::steady_clock::now();
    session.send("key Escape");
    // The wait allows 30 s, far above the 5 s limit below, so a slow exit is still measured and
    // printed. Staying under 5 s shows that quitting does not sit out the network's 15 s.
    EXPECT_EQ(session.game.wait(30), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
    std::cout << "Escape to exit with a silent board: " << seconds << " s" << std::endl;
    // The network's own limit is 15 s; the shutdown of the window and GL takes its time besides.
    EXPECT_LT(seconds, 5.0);
}

}  // namespace
