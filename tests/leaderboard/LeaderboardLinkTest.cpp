/*
 * Runs a LeaderboardLink against HTTP servers set up by the tests and checks what comes out:
 * console lines, world records, boards, ghosts and the files left in the outbox. The fixture loads
 * the level, then builds settings that join a server's url to a temporary outbox. Helpers run the
 * link for one or two rounds and return its news, and the tests compare that news with the answer
 * the server gave. Server handlers capture the tests' locals by reference, so a board has to be
 * declared after whatever its handlers use. Expected console texts are Latin-1, while names and
 * reasons travel as UTF-8.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include "leaderboard/FakeBoard.h"
#include "boardclient/LeaderboardLink.h"
#include "leaderboard/SilentServer.h"
#include "race/LoadRaceLevel.h"
#include "race/RaceLevel.h"
#include "replay/PhysicsCheck.h"
#include "base/TimeText.h"
#include "server/GoldenRecord.h"
#include "support/TempDir.h"
#include "support/BuildPaths.h"

namespace {

using namespace std::chrono_literals;

// The key is 64 lower-case hex digits, the same form the player file holds; the submission test
// compares it with the header the link sends.
const PlayerIdentity anna{"Anna", std::string(64, 'a')};

// Writes a fingerprint or hash as the board's JSON and addresses carry it: 16 lower-case hex
// digits with leading zeros, so 0x12ab becomes 00000000000012ab.
std::string hex(uint64_t fingerprint)
{
    // Room for 16 digits and the closing zero. A 64-bit value needs no more than that, so nothing
    // is cut off.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fingerprint));
    return text;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a comparison with real content fails instead of throwing.
std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The last line gets its newline too, so a comparison with the whole text has to end in one.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The first level, played from the source folder as the game plays it.
class LinkOnTheShippedLevel : public ::testing::Test {
protected:
    LinkOnTheShippedLevel() : inSources(sourceFolder()), fingerprint(loadRaceLevel(scene)->fingerprint) {}

    // Gives each link the fixture's own outbox and the identity of Anna. Tests that count files
    // over several cases replace the outbox with a folder per case, since the one in data lasts
    // for the whole test.
    LinkSettings settings(const std::string& url, bool fetch) const
    {
        LinkSettings s;
        s.url = url;
        s.identity = anna;
        s.outbox = outboxIn(data.path.string());
        s.scenePath = scene;
        s.levelFingerprint = fingerprint;
        s.fetchWorldRecord = fetch;
        s.limits.totalSeconds = 3;  // the trickle is given up on well before the test's deadline
        return s;
    }

    // Runs a link until its first round is done and returns what it found.
    LinkNews firstRound(const LinkSettings& s)
    {
        // The news is taken before the link is destroyed at the return, so callers look into the
        // outbox when this link is gone.
        LeaderboardLink link(s);
        EXPECT_TRUE(link.waitUntilTried(60s)) << "the first round never ended";
        return link.takeNews();
    }

    // A record waiting in the outbox, then one offered while the link runs:
    // what the link says once both have had their try.
    std::vector<std::string> outboxThenOffer(const LinkSettings& s)
    {
        std::string error;
        // Put there before the link exists, so that its first round finds the record. Its bytes
        // differ from the ones offered below; equal bytes would share one file and spoil the
        // callers' counts of two.
        EXPECT_TRUE(putInOutbox(s.outbox, "a record", error)) << error;
        LeaderboardLink link(s);
        EXPECT_TRUE(link.waitUntilTried(60s));
        link.offer({1, 2, 3});
        // The second wait covers the offered record; without it the news could be taken before
        // that record had its try.
        EXPECT_TRUE(link.waitUntilTried(60s));
        return link.takeNews().lines;
    }

    // Members are built in the order declared here, and that order matters: first the change into
    // the source folder, then the relative scene path, then the fingerprint, which is read by
    // loading that path.
    ScopedChdir inSources;
    const std::string scene = "Scene/track1.scene";
    const uint64_t fingerprint;
    TempDir data;
};

TEST_F(LinkOnTheShippedLevel, AWorldRecordIsShownOnlyWhenItsRunDrivesItsLap)
{
    // The list of levels names lap 7 in each case and only the download differs, so a missing
    // ghost is due to the downloaded bytes. The board's best laps have to arrive even when the
    // download is turned down.
    const std::string golden = goldenRecordFile();
    LapRecord moved = goldenRecord();
    moved.poses[100].position.z += 0.5f;  // checksum made anew: only the drive can tell
    LapRecord otherLevel = goldenRecord();
    // Turning over the lowest bit gives a fingerprint that is sure to differ from the golden
    // record's own.
    otherLevel.levelFingerprint ^= 1;
    std::string flipped = golden;
    // One bit changes in the middle of the file and the length stays the same, so the damage
    // cannot be noticed by size.
    flipped[golden.size() / 2] ^= 0x40;

    const struct {
        const char* what;
        std::function<void(httplib::Response&)> download;  // GET /api/v1/runden/7
        const char* line;  // expected in the console lines
        bool ghost;
    } cases[] = {
        {"the record as driven", [&](auto& r) { r.set_content(golden, "application/octet-stream"); },
         "Weltrekord: ", true},
        {"a pose moved up", [&](auto& r) { r.set_content(recordBytes(moved), "application/octet-stream"); },
         "h\xe4lt nicht, was sie verspricht: Geisterbahn weicht ab bei Tick", false},
        {"a damaged file", [&](auto& r) { r.set_content(flipped, "application/octet-stream"); }, "unbrauchbar",
         false},
        {"another level's lap", [&](auto& r) { r.set_content(recordBytes(otherLevel), "application/octet-stream"); },
         "geh\xf6rt zu Strecke", false},
        {"a huge body", [](auto& r) { r.set_content(std::string(3 << 20, 'x'), "application/octet-stream"); },
         "Antwort zu gro\xdf", false},
        {"a slow trickle",
         [](auto& r) {
             // One byte arrives every 200 ms, so the connection is never quiet for long, and only
             // a limit on the whole transfer ends it: with 3 seconds that is after about 15 bytes.
             // The provider never reports that it is done; passing on the result of write lets the
             // server stop once the client has gone.
             r.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                 std::this_thread::sleep_for(200ms);
                 return sink.write("K", 1);
             });
         },
         "keine Antwort in der Zeit", false},
        {"an error page", [](auto& r) { r.status = 500; r.set_content("<h1>oops</h1>", "text/html"); }, "HTTP 500",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case. The handlers refer to c, and the board is gone before the loop
        // moves on to the next one.
        FakeBoard board([&](httplib::Server& server) {
            server.Get("/api/v1/strecken", [&](const httplib::Request&, httplib::Response& r) {
                // The holder is sent as UTF-8, two bytes for the u-umlaut, and is expected below
                // as the single Latin-1 byte \xfc.
                r.set_content(boardWithBest(hex(fingerprint), "J\xc3\xbcrgen", 7, 37.28), "application/json");
            });
            server.Get("/api/v1/runden/7", [&](const httplib::Request&, httplib::Response& r) { c.download(r); });
        });
        const LinkNews news = firstRound(settings(board.url(), true));
        const std::string lines = joined(news.lines);
        EXPECT_NE(lines.find(c.line), std::string::npos) << lines;
        // This has to be an ASSERT, because the next line reads through the optional.
        ASSERT_TRUE(news.worldBests) << "the board's best laps come with the list of levels";
        EXPECT_EQ(news.worldBests->at(fingerprint).holder, "J\xfcrgen");
        EXPECT_EQ(news.worldRecord.has_value(), c.ghost) << lines;
        if (c.ghost) {
            EXPECT_EQ(news.worldRecord->holder, "J\xfcrgen");
            // The expected time is formatted from the golden record's lap, so it follows the
            // record if that is ever replaced.
            EXPECT_NE(lines.find("Weltrekord: " + formatTime(goldenRecord().lapSeconds) + " von J\xfcrgen"),
                      std::string::npos)
                << lines;
        }
    }
}

TEST_F(LinkOnTheShippedLevel, AListOfLevelsThatIsNoneShowsNothing)
{
    // Three ways to be wrong: no JSON at all, 400000 opened brackets that could exhaust the stack
    // of a recursive parser, and proper JSON whose entries are numbers where objects belong.
    for (const std::string& body : {std::string("<html>"), std::string(400000, '['), std::string(R"({"strecken": [1, 2]})")}) {
        FakeBoard board([&](httplib::Server& server) {
            server.Get("/api/v1/strecken",
                       [&](const httplib::Request&, httplib::Response& r) { r.set_content(body, "application/json"); });
        });
        const LinkNews news = firstRound(settings(board.url(), true));
        // The message shows the first 20 characters, so a failure does not print 400000 brackets.
        EXPECT_FALSE(news.worldRecord) << body.substr(0, 20);
        // No list and an empty list both count as showing nothing, as a body can be readable JSON
        // and still hold no usable entry.
        EXPECT_TRUE(!news.worldBests || news.worldBests->empty()) << body.substr(0, 20);
    }
}

TEST_F(LinkOnTheShippedLevel, EachAnswerToARecordDecidesWhereItsFileGoes)
{
    // The status decides: 200 and 201 take the file out of the outbox, 409 and 422 move it to the
    // refused folder with the reason, and 403 and 503 leave it waiting, since a later try may
    // succeed.
    const struct {
        const char* what;
        int status;
        const char* body;
        bool staysInOutbox;
        bool refused;
        const char* line;
        // The reason is kept as the UTF-8 the board sent, with a newline added, while the console
        // line has the same words in Latin-1: \xc3\xb6 here, \xf6 there.
        const char* reason = "";  // beside a refused file, in its .grund
    } cases[] = {
        {"taken", 201, R"({"id": 4, "rang": 3, "zeit": 37.28, "zeit_text": "00:37:28"})", false, false,
         "Rekord gesendet: 00:37:28, Rang 3"},
        {"known already", 200, R"({"id": 4, "rang": 1, "zeit": 37.28, "zeit_text": "00:37:28"})", false, false,
         "Rekord gesendet: 00:37:28, Rang 1"},
        {"refused", 422, R"({"fehler": "Geisterbahn weicht ab bei Tick 100"})", false, true,
         "Bestenliste lehnt den Rekord ab: Geisterbahn weicht ab bei Tick 100", "Geisterbahn weicht ab bei Tick 100\n"},
        {"somebody else's lap", 409, "{\"fehler\": \"Diese Runde geh\xc3\xb6rt schon Bert\"}", false, true,
         "Bestenliste lehnt den Rekord ab: Diese Runde geh\xf6rt schon Bert", "Diese Runde geh\xc3\xb6rt schon Bert\n"},
        {"the name is taken", 403, R"({"fehler": "Name vergeben"})", true, false, "nimmt den Namen \"Anna\" nicht an"},
        {"busy", 503, R"({"fehler": "Warteschlange voll"})", true, false, "Bestenliste nicht erreichbar: HTTP 503"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case; in a shared one, the record kept after the 403 would still be
        // counted in the 503 case.
        TempDir folder;
        FakeBoard board([&](httplib::Server& server) {
            server.Post("/api/v1/runden", [&](const httplib::Request& request, httplib::Response& r) {
                // Handlers run on the server's threads, and a SCOPED_TRACE belongs to the thread
                // that set it, so a failure reported here does not name the case.
                EXPECT_EQ(request.get_header_value("X-Spieler"), "Anna");
                EXPECT_EQ(request.get_header_value("X-Spieler-Schluessel"), anna.keyHex);
                EXPECT_EQ(request.body, "the record's bytes");
                r.status = c.status;
                r.set_content(c.body, "application/json");
            });
        });
        LinkSettings s = settings(board.url(), false);
        s.outbox = outboxIn(folder.path.string());
        std::string error;
        // Has to happen before the link starts, since the first round is the only one this test
        // waits for.
        ASSERT_TRUE(putInOutbox(s.outbox, "the record's bytes", error));
        const LinkNews news = firstRound(s);
        EXPECT_NE(joined(news.lines).find(c.line), std::string::npos) << joined(news.lines);
        EXPECT_EQ(waitingRecords(s.outbox).size(), c.staysInOutbox ? 1u : 0u);
        const std::filesystem::path refused = folder.path / "ausgang" / "abgelehnt";
        // The folder for refused records must not appear unless something was refused.
        EXPECT_EQ(std::filesystem::exists(refused), c.refused);
        if (c.refused) {
            // The file names are not fixed by this test, so the reason is found by its extension.
            for (const auto& entry : std::filesystem::directory_iterator(refused))
                if (entry.path().extension() == ".grund") {
                    EXPECT_EQ(fileBytes(entry.path()), c.reason);
                }
        }
    }
}

// The leaderboard's physics hash decides whether records go out: a game that
// drives otherwise keeps them, and says so once; a leaderboard that publishes
// no hash (or none for this level) gets them as before.
TEST_F(LinkOnTheShippedLevel, RecordsGoOutOnlyToALeaderboardThatDrivesAsThisGame)
{
    // Computed by this build instead of written down, so the case with the same hash holds for
    // whatever physics the test was built with.
    const std::string ours = hex(physicsCheckHash(loadRaceLevel(scene)));
    // Changes just the last of the 16 digits: a 0 becomes 1, and any other digit becomes 0. The
    // result is still a well-formed hash but cannot equal ours.
    const std::string differing = ours.substr(0, 15) + (ours[15] == '0' ? "1" : "0");
    const std::string line = "Diese Spielversion f\xe4hrt anders als die Bestenliste; Rekorde bleiben im Ausgang.";
    // Only a hash that is listed for this level and differs holds records back. A hash for another
    // fingerprint, a 404 or a body that is no object says nothing about this level, and the
    // records go out.
    const struct {
        const char* what;
        int status;
        std::string body;
        bool sent;
    } cases[] = {
        {"the same hash", 200, R"({"regeln": 4, "strecken": [{"fingerabdruck": ")" + hex(fingerprint) +
                                   R"(", "zustand": ")" + ours + R"("}]})", true},
        {"another hash", 200, R"({"regeln": 4, "strecken": [{"fingerabdruck": ")" + hex(fingerprint) +
                                  R"(", "zustand": ")" + differing + R"("}]})", false},
        {"another level's hash only", 200, R"({"strecken": [{"fingerabdruck": "0123456789abcdef", "zustand": ")" +
                                               differing + R"("}]})", true},
        {"an older leaderboard", 404, "", true},
        {"no list", 200, "[1, 2]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        // Counted by the server's handler and read after outboxThenOffer has returned, when the
        // link that submits is already destroyed.
        int submissions = 0;
        FakeBoard board([&](httplib::Server& server) {
            server.Get("/api/v1/physik", [&](const httplib::Request&, httplib::Response& r) {
                r.status = c.status;
                r.set_content(c.body, "application/json");
            });
            server.Post("/api/v1/runden", [&](const httplib::Request&, httplib::Response& r) {
                ++submissions;
                r.status = 201;
                r.set_content(R"({"id": 4, "rang": 3, "zeit": 37.28, "zeit_text": "00:37:28"})", "application/json");
            });
        });
        LinkSettings s = settings(board.url(), false);
        s.outbox = outboxIn(folder.path.string());
        const std::string lines = joined(outboxThenOffer(s));
        // Two records are in play, the one waiting and the one offered. Either both are sent and
        // the outbox is empty, or none is sent and both lie in it.
        EXPECT_EQ(submissions, c.sent ? 2 : 0);
        EXPECT_EQ(waitingRecords(s.outbox).size(), c.sent ? 0u : 2u);
        const size_t said = lines.find(line);
        EXPECT_EQ(said != std::string::npos, !c.sent) << lines;
        if (said != std::string::npos) {
            // Searching on from one character after the first find shows a second copy of the
            // line, which two held-back records could otherwise cause.
            EXPECT_EQ(lines.find(line, said + 1), std::string::npos) << "said once";
        }
    }
}

// A board that takes every record with 201 and counts them.
std::function<void(httplib::Server&)> countingSubmissions(int& submissions)
{
    // Both lambdas hold a reference to the caller's counter, so the counter has to be declared
    // before the board that uses it.
    return [&submissions](httplib::Server& server) {
        server.Post("/api/v1/runden", [&submissions](const httplib::Request&, httplib::Response& r) {
            ++submissions;
            r.status = 201;
        });
    };
}

TEST_F(LinkOnTheShippedLevel, WithoutANameNothingIsSentAndOneLineSaysHowToSetOne)
{
    int submissions = 0;
    FakeBoard board(countingSubmissions(submissions));
    LinkSettings s = settings(board.url(), false);
    s.identity.reset();
    const std::vector<std::string> lines = outboxThenOffer(s);
    // Two records go unsent, yet the hint is given once and not per record.
    ASSERT_EQ(lines.size(), 1u) << joined(lines);
    EXPECT_NE(lines[0].find("--name"), std::string::npos) << lines[0];
    EXPECT_EQ(submissions, 0);
    EXPECT_EQ(waitingRecords(s.outbox).size(), 2u) << "they wait for a name";
}

// Takes the link's news until `until` holds for what came so far, or a minute passes.
LinkNews newsUntil(LeaderboardLink& link, const std::function<bool(const LinkNews&)>& until)
{
    // Collects lines, boards and the latest ghost over several calls of takeNews, so the condition
    // judges the sum and not the last piece. The world record and the world's best laps are not
    // carried over. After a timeout the result is simply what came so far, so callers have to
    // check it again.
    LinkNews all;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!until(all) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(20ms);
        LinkNews news = link.takeNews();
        all.lines.insert(all.lines.end(), news.lines.begin(), news.lines.end());
        // merge keeps the entry that is already there when a level turns up twice.
        all.boards.merge(news.boards);
        if (news.ghost)
            all.ghost = std::move(news.ghost);
    }
    return all;
}

// The chooser's boards and a lap off them: only a lap whose run drives it
// here becomes the ghost; a level the board does not serve has no laps.
TEST_F(LinkOnTheShippedLevel, ABoardLapAskedForIsRacedOnlyWhenItsRunDrivesIt)
{
    LapRecord moved = goldenRecord();
    moved.poses[100].position.z += 0.5f;
    // Stays empty until the board is asked, so the check for 5 below also proves that the request
    // was made.
    std::string askedCount;
    FakeBoard board([&](httplib::Server& server) {
        server.Get("/api/v1/strecken/" + hex(fingerprint) + "/bestenliste",
                   [&](const httplib::Request& request, httplib::Response& r) {
                       askedCount = request.get_param_value("anzahl");
                       r.set_content(R"({"bestenliste": [{"rang": 1, "name": "Anna", "zeit": 37.28, "id": 7},
                                                         {"rang": 2, "name": "Bert", "zeit": 37.5, "id": 8}]})",
                                     "application/json");
                   });
        // The address spells out the 16-digit form of 0x12ab, the second level asked for below.
        server.Get("/api/v1/strecken/00000000000012ab/bestenliste", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content(R"({"fehler": "Unbekannte Strecke"})", "application/json");
        });
        server.Get("/api/v1/runden/7", [&](const httplib::Request&, httplib::Response& r) {
            r.set_content(goldenRecordFile(), "application/octet-stream");
        });
        server.Get("/api/v1/runden/8", [&](const httplib::Request&, httplib::Response& r) {
            r.set_content(recordBytes(moved), "application/octet-stream");
        });
    });
    LeaderboardLink link(settings(board.url(), false));
    link.askBoards({fingerprint, 0x12ab});
    LinkNews news = newsUntil(link, [](const LinkNews& n) { return n.boards.size() == 2; });
    ASSERT_EQ(news.boards.size(), 2u) << joined(news.lines);
    // The 404 gives the level an empty entry of its own; it does not go missing, and the wait for
    // two boards can end.
    EXPECT_TRUE(news.boards.at(0x12ab).empty());
    // A copy, because news is overwritten below while the laps are still needed.
    const std::vector<RankedLap> laps = news.boards.at(fingerprint);
    ASSERT_EQ(laps.size(), 2u);
    EXPECT_EQ(laps[1].holder, "Bert");
    EXPECT_EQ(askedCount, "5");

    // The lap that fails comes first, so that the check for no ghost cannot be met by one left
    // from the good lap.
    link.askGhost(laps[1]);
    news = newsUntil(link, [](const LinkNews& n) { return !n.lines.empty(); });
    EXPECT_FALSE(news.ghost);
    // rfind with position 0 looks at the very start only, so a result of 0 means that the text
    // begins with these words. The tick and whatever follows are left open.
    EXPECT_EQ(joined(news.lines).rfind("Runde 8 von Bert h\xe4lt nicht, was sie verspricht: Geisterbahn weicht ab", 0),
              0u)
        << joined(news.lines);

    link.askGhost(laps[0]);
    news = newsUntil(link, [](const LinkNews& n) { return n.ghost.has_value(); });
    ASSERT_TRUE(news.ghost) << joined(news.lines);
    EXPECT_EQ(news.ghost->lap.lapSeconds, goldenRecord().lapSeconds);
    EXPECT_EQ(news.ghost->entry.id, 7);
    // The whole text is compared: the line has to come no later than the ghost, and no other line
    // may come with it.
    EXPECT_EQ(joined(news.lines), "Geist: " + formatTime(goldenRecord().lapSeconds) + " von Anna (Platz 1)\n");
}

// A replayed run sends nothing: neither its records nor what waits in the outbox.
TEST_F(LinkOnTheShippedLevel, ALinkThatMustNotSendLeavesTheOutboxAlone)
{
    int submissions = 0;
    FakeBoard board(countingSubmissions(submissions));
    LinkSettings s = settings(board.url(), false);
    s.send = false;
    const std::vector<std::string> lines = outboxThenOffer(s);
    // Not sending on purpose is no problem to report, so even the hint lines stay away. The
    // offered record is still written to the outbox, which makes two files.
    EXPECT_TRUE(lines.empty()) << joined(lines);
    EXPECT_EQ(submissions, 0);
    EXPECT_EQ(waitingRecords(s.outbox).size(), 2u);
}

TEST_F(LinkOnTheShippedLevel, ALinkWaitingForASilentServerLetsGoAtOnce)
{
    SilentServer silent;
    LinkSettings s = settings(silent.url(), true);
    // Far above the 3 seconds allowed below, so a link that sat out its time limit could not pass.
    s.limits.totalSeconds = 60;
    std::string error;
    ASSERT_TRUE(putInOutbox(s.outbox, "a record", error));
    // Held by pointer so that the destructor can be run, and timed, at a chosen moment.
    auto link = std::make_unique<LeaderboardLink>(s);
    // The 300 ms also give the link time to get into its request; destroying it at once might not
    // test an interrupted wait.
    EXPECT_FALSE(link->waitUntilTried(300ms)) << "the silent server cannot have answered";
    const auto before = std::chrono::steady_clock::now();
    link.reset();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    std::cout << "link stopped " << seconds * 1000 << " ms after it was asked to" << std::endl;
    EXPECT_LT(seconds, 3.0) << "it waited for the network's time limit";
    EXPECT_EQ(waitingRecords(s.outbox).size(), 1u) << "an unanswered record stays for the next try";
}

}  // namespace
