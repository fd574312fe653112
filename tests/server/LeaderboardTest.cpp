#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>
#include "replay/RecordSample.h"
#include "server/FakeRace.h"
#include "server/Leaderboard.h"
#include "server/ThrowawayStore.h"

using nlohmann::json;

namespace {
// Keys are 64 hex digits; the other drivers use b to e repeated, which are hex digits too.
const std::string annasKey(64, 'a');
const std::string level = fingerprintText(fakeLevelFingerprint);

// The body comes before the address here, unlike in Submission, so that the address can have a
// default. Submissions that name none therefore share one address, which counts in the tests of
// limits per address.
Submission from(const std::string& name, const std::string& key, const std::string& body, const std::string& address = "10.0.0.1")
{
    return {name, key, address, body};
}

// The file is well formed and fails only at the proof: pose 7 lands at x = 7.5 where FakeRace
// wants 7, which gives "Runde weicht ab bei Tick 7". Another pose gives another file. The pose
// must exist in a lap of 0.5 s; the index is not checked.
std::string movedPose(size_t pose)
{
    LapRecord record = fakeRecord();
    record.poses[pose].position.x += 0.5f;
    const auto bytes = encodeRecord(record);
    return std::string(bytes.begin(), bytes.end());
}

class LeaderboardTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_STORE(GetParam());
        throwaway = std::make_unique<ThrowawayStore>(GetParam());
        store = throwaway->open();
    }
    // The board works on the fixture's store and race, so it has to go before them; as a local of
    // the test it does.
    std::unique_ptr<Leaderboard> boardWith(const SubmissionLimits& limits)
    {
        auto board = std::make_unique<Leaderboard>(*store, race, limits);
        // A fixed time lets the tests compare dates and whole answers as text.
        board->now = [] { return std::string("2026-12-16T14:05:09Z"); };
        return board;
    }

    FakeRace race;
    std::unique_ptr<ThrowawayStore> throwaway;
    // Declared after throwaway and so destroyed before it: the store is closed before the place it
    // lives in goes away.
    std::unique_ptr<BoardStore> store;
};
}  // namespace

// One lap is accepted, then each row is sent to the same board, whose JSON must stay the same to
// the byte.
TEST_P(LeaderboardTest, SubmissionsAnsweredAndTheBoardUnchangedByEveryRefusal)
{
    auto board = boardWith({});
    const std::string lap = fakeRecordFile(0.5);
    const HttpAnswer accepted = board->submit(from("Anna", annasKey, lap));
    ASSERT_EQ(accepted.status, 201) << accepted.body;
    const json stored = json::parse(accepted.body);
    EXPECT_EQ(stored["rang"], 1);
    EXPECT_EQ(stored["zeit"], 0.5);
    // Minutes, seconds and hundredths: half a second is 50 hundredths.
    EXPECT_EQ(stored["zeit_text"], "00:00:50");
    const std::string boardBefore = board->boardJson(level, "").body;

    std::vector<uint8_t> cut(lap.begin(), lap.end());
    cut.resize(cut.size() / 2);
    const struct {
        const char* what;
        // The 403 rows carry a moved pose on purpose: its proof would fail with 422, so a 403
        // shows that the name is settled before the lap is driven. The too long run has 15 * 3600
        // + 1 ticks, one more than 15 minutes at 60 ticks a second.
        Submission submission;
        int status;
        // Null marks a repeat of the sender's own lap, answered with 200 and the id of the first.
        // Some literals are split after an escape because a following d would be read as one more
        // hex digit.
        const char* reason;  // part of "fehler"
    } cases[] = {
        {"the same file again", from("Anna", annasKey, lap), 200, nullptr},
        {"the same file under another name", from("Bert", std::string(64, 'b'), lap), 409,
         "Diese Runde geh\xc3\xb6rt schon Anna"},
        {"the same lap time in another file under another name", from("Bert", std::string(64, 'b'), fakeRecordFile(0.5, 121)),
         409, "Diese Runde geh\xc3\xb6rt schon Anna"},
        {"the same lap time in another file", from("Anna", annasKey, fakeRecordFile(0.5, 122)), 200, nullptr},
        {"a pose moved", from("Anna", annasKey, movedPose(7)), 422, "Runde weicht ab bei Tick 7"},
        {"a foreign level", from("Anna", annasKey, fakeRecordFile(0.5, 120, 0x999)), 422, "Unbekannte Strecke"},
        {"a file cut short", from("Anna", annasKey, std::string(cut.begin(), cut.end())), 422,
         "Datei besch\xc3\xa4" "digt: abgeschnitten"},
        {"an empty body", from("Anna", annasKey, ""), 422, "Datei besch\xc3\xa4" "digt: leer"},
        {"not a record", from("Anna", annasKey, std::string(200, 'x')), 422, "keine Rekorddatei"},
        {"2 MB of zeros", from("Anna", annasKey, std::string(2'000'000, '\0')), 413, "zu gro\xc3\x9f"},
        {"a run of 15 minutes and a tick", from("Anna", annasKey, fakeRecordFile(0.5, 15 * 3600 + 1)), 422,
         "l\xc3\xa4nger als 15 Minuten"},
        {"a taken name with another key", from("Anna", std::string(64, 'c'), movedPose(3)), 403, "Name vergeben"},
        {"a name with a control character", from("An\x01na", annasKey, lap), 400, "Ung\xc3\xbcltiger Name"},
        {"a name with a line break", from("Anna\r\nX-Evil: 1", annasKey, lap), 400, "Ung\xc3\xbcltiger Name"},
        {"a name of 21 characters", from(std::string(21, 'x'), annasKey, lap), 400, "Ung\xc3\xbcltiger Name"},
        {"a name with markup", from("<b>", annasKey, lap), 400, "Ung\xc3\xbcltiger Name"},
        {"no name", from("", annasKey, lap), 400, "Ung\xc3\xbcltiger Name"},
        {"a look-alike of a taken name (a Cyrillic A)", from("\xd0\x90nna", std::string(64, 'e'), movedPose(2)), 403,
         "Name zu \xc3\xa4hnlich dem vergebenen Namen Anna"},
        {"a taken name in capitals", from("ANNA", std::string(64, 'e'), movedPose(2)), 403, "Name zu \xc3\xa4hnlich"},
        {"a name with a Hangul filler", from("Anna\xe3\x85\xa4", annasKey, lap), 400, "F\xc3\xbcllzeichen"},
        {"a name of a filler alone", from("\xe3\x85\xa4", annasKey, lap), 400, "F\xc3\xbcllzeichen"},
        {"a key of 63 digits", from("Anna", std::string(63, 'a'), lap), 400, "Ung\xc3\xbcltiger Schl\xc3\xbcssel"},
        {"a key with a non-hex digit", from("Anna", std::string(63, 'a') + "z", lap), 400, "Schl\xc3\xbcssel"},
    };
    const int64_t firstId = stored["id"];
    for (const auto& c : cases) {
        const HttpAnswer answer = board->submit(c.submission);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        const json body = json::parse(answer.body);
        if (c.reason) {
            // Has to stop the test: body is const, and reading a missing key of a const json
            // object is undefined.
            ASSERT_TRUE(body.contains("fehler")) << c.what;
            EXPECT_NE(body["fehler"].get<std::string>().find(c.reason), std::string::npos) << c.what << ": " << body;
        } else {
            EXPECT_EQ(body["id"], firstId) << c.what;
        }
        // Compared after each row, not once at the end, so that a failure names the row that
        // changed the board.
        EXPECT_EQ(board->boardJson(level, "").body, boardBefore) << "changed by " << c.what;
    }
}

TEST_P(LeaderboardTest, TooManySubmissionsPerKeyOrAddressWaitTheirMinute)
{
    SubmissionLimits limits;
    limits.perMinute = 3;
    auto board = boardWith(limits);
    // Laps of 0.5, 1.5 and 2.5 s: three different laps that use up the minute's allowance.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(board->submit(from("Anna", annasKey, fakeRecordFile(0.5 + i))).status, 201) << i;
    // The second row shares only the key with the accepted laps and the third only the address, so
    // either alone must be enough. The broken file gets 429 and not 422: the count comes before
    // the file is judged.
    const struct {
        const char* what;
        Submission submission;
    } refused[] = {
        {"the same key and address", from("Anna", annasKey, fakeRecordFile(9.0))},
        {"the same key from elsewhere", from("Anna", annasKey, fakeRecordFile(9.0), "10.9.9.9")},
        {"another key from the same address", from("Bert", std::string(64, 'b'), fakeRecordFile(9.0))},
        {"even a broken file", from("Anna", annasKey, "kaputt")},
    };
    for (const auto& c : refused) {
        const HttpAnswer answer = board->submit(c.submission);
        EXPECT_EQ(answer.status, 429) << c.what << ": " << answer.body;
        ASSERT_EQ(answer.headers.size(), 1u) << c.what;
        EXPECT_EQ(answer.headers[0].first, "Retry-After");
        // At least one second, since 0 would invite the client to try again at once.
        EXPECT_GE(std::stoi(answer.headers[0].second), 1);
    }
    // The 9.0 s lap is still free: had one of Anna's refused files been stored, Bert would get 409
    // here.
    EXPECT_EQ(board->submit(from("Bert", std::string(64, 'b'), fakeRecordFile(9.0), "10.9.9.9")).status, 201);
}

TEST_P(LeaderboardTest, DrivingIsBudgetedPerKeyAndAddressAndARefusedFileIsNotDrivenAgain)
{
    SubmissionLimits limits;
    // Anna's first run costs 200 ticks; a second of 200 would make 400 and exceed the 300.
    limits.ticksPerMinute = 300;
    auto board = boardWith(limits);
    EXPECT_EQ(board->submit(from("Anna", annasKey, fakeRecordFile(0.5, 200))).status, 201);
    const struct {
        const char* what;
        Submission submission;
        int status;
    } cases[] = {
        {"the same key and address over the budget", from("Anna", annasKey, fakeRecordFile(0.6, 200)), 429},
        {"the same key from elsewhere", from("Anna", annasKey, fakeRecordFile(0.6, 200), "10.9.9.9"), 429},
        {"another key from the same address", from("Bert", std::string(64, 'b'), fakeRecordFile(0.6, 200)), 429},
        {"another key from elsewhere", from("Bert", std::string(64, 'b'), fakeRecordFile(0.6, 200), "10.9.9.9"), 201},
        // A run longer than a whole budget is driven when nothing else was charged.
        {"a run of 1000 ticks on a fresh budget", from("Cem", std::string(64, 'c'), fakeRecordFile(0.7, 1000), "10.7.7.7"), 201},
    };
    for (const auto& c : cases) {
        const HttpAnswer answer = board->submit(c.submission);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
        if (c.status == 429) {
            // Tells this refusal from the one for too many submissions, which has the same status.
            EXPECT_NE(answer.body.find("Pr\xc3\xbc" "fzeit"), std::string::npos) << c.what << ": " << answer.body;
            ASSERT_EQ(answer.headers.size(), 1u);
            EXPECT_EQ(answer.headers[0].first, "Retry-After");
        }
    }

    const int proofsBefore = race.proofsStarted();
    // Dora has a fresh key and address, and her file has 120 ticks, so even two drives would cost
    // 240 of 300. The second answer therefore cannot be a budget refusal; it must repeat the first
    // without another proof.
    const HttpAnswer refused = board->submit(from("Dora", std::string(64, 'd'), movedPose(4), "10.4.4.4"));
    EXPECT_EQ(refused.status, 422) << refused.body;
    const HttpAnswer again = board->submit(from("Dora", std::string(64, 'd'), movedPose(4), "10.4.4.4"));
    EXPECT_EQ(again.body, refused.body);
    EXPECT_EQ(race.proofsStarted(), proofsBefore + 1) << "the refused file was driven again";
}

TEST_P(LeaderboardTest, FullVerificationQueueTurnsAwayAtOnce)
{
    SubmissionLimits limits;
    limits.verificationThreads = 1;
    limits.queueCapacity = 1;
    auto board = boardWith(limits);
    // Held before the first submission, or its proof could be over before the others arrive.
    race.hold();
    HttpAnswer first;
    // submit returns only when the lap is judged, so with the race held it needs a thread of its
    // own. The answer is read after the join.
    std::thread driving([&] { first = board->submit(from("Anna", annasKey, fakeRecordFile(1.0))); });
    race.waitUntilStarted(1);  // the one thread is busy
    // Of two more, one waits in the queue and the other finds it full.
    HttpAnswer answers[2];
    std::atomic<int> returned{0};
    std::vector<std::thread> more;
    // Laps of 2.0 and 3.0 s, so that neither is taken for a repeat of the other.
    for (int i = 0; i < 2; ++i)
        more.emplace_back([&, i] {
            answers[i] = board->submit(from("Anna", annasKey, fakeRecordFile(2.0 + i)));
            ++returned;
        });
    // While the race is held, neither the lap being driven nor the queued one can return, so the
    // first to return is the one turned away. Releasing earlier could empty the queue in time for
    // both.
    while (returned == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    race.release();
    driving.join();
    for (auto& thread : more)
        thread.join();
    EXPECT_EQ(first.status, 201) << first.body;
    // Which of the two threads found the queue full is up to the scheduler, so the answers are
    // sorted out by status.
    const HttpAnswer& turnedAway = answers[0].status == 503 ? answers[0] : answers[1];
    const HttpAnswer& queued = answers[0].status == 503 ? answers[1] : answers[0];
    EXPECT_EQ(turnedAway.status, 503) << turnedAway.body;
    ASSERT_EQ(turnedAway.headers.size(), 1u);
    EXPECT_EQ(turnedAway.headers[0].first, "Retry-After");
    EXPECT_EQ(queued.status, 201) << queued.body;
}

TEST_P(LeaderboardTest, BoardsAsJsonAndPages)
{
    auto board = boardWith({});
    const struct {
        const char* name;
        const char* key;
        double seconds;
        int runTicks;
        int status;
        int rank;  // in the answer: the sender's place on the board, 0 for a refusal
    } laps[] = {{"Anna", "a", 65.25, 4000, 201, 1}, {"J\xc3\xbcrgen", "b", 63.5, 4000, 201, 1},
                {"Anna", "a", 61.0, 4000, 201, 1},
                {"Cem", "c", 63.5, 4001, 409, 0},  // Jürgen's lap time to the bit: his lap, whatever the run after it
                {"Cem", "c", 64.0, 4000, 201, 3},
                {"J\xc3\xbcrgen", "b", 70.0, 4000, 201, 2},  // slower than his best: his place is that of his best
                {"Anna", "a", 62.0, 4000, 201, 1}};
    for (const auto& lap : laps) {
        const HttpAnswer answer =
            board->submit(from(lap.name, std::string(64, lap.key[0]), fakeRecordFile(lap.seconds, lap.runTicks)));
        ASSERT_EQ(answer.status, lap.status) << lap.name << " " << lap.seconds << ": " << answer.body;
        if (lap.rank) {
            EXPECT_EQ(json::parse(answer.body)["rang"], lap.rank) << lap.name << " " << lap.seconds;
        }
    }

    const json top = json::parse(board->boardJson(level, "").body);
    EXPECT_EQ(top["strecke"]["name"], "insel");
    const auto& rows = top["bestenliste"];
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        int rank;
        const char* name;
        double seconds;
        const char* text;
    } expected[] = {{1, "Anna", 61.0, "01:01:00"}, {2, "J\xc3\xbcrgen", 63.5, "01:03:50"}, {3, "Cem", 64.0, "01:04:00"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]["rang"], expected[i].rank) << i;
        EXPECT_EQ(rows[i]["name"], expected[i].name) << i;
        EXPECT_EQ(rows[i]["zeit"], expected[i].seconds) << i;
        EXPECT_EQ(rows[i]["zeit_text"], expected[i].text) << i;
        EXPECT_EQ(rows[i]["datum"], "2026-12-16T14:05:09Z") << i;
        EXPECT_EQ(board->lapFile(std::to_string(rows[i]["id"].get<int64_t>())).status, 200);
    }
    EXPECT_EQ(json::parse(board->boardJson(level, "1").body)["bestenliste"].size(), 1u);
    EXPECT_EQ(json::parse(board->boardJson(level, "100").body)["bestenliste"].size(), 3u);
    for (const char* count : {"0", "101", "-1", "1e2", "zehn", "99999999999999999999"})
        EXPECT_EQ(board->boardJson(level, count).status, 400) << count;
    EXPECT_EQ(board->boardJson("0000000000000bad", "").status, 404);

    const json levels = json::parse(board->levelsJson().body)["strecken"];
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["fingerabdruck"], level);
    EXPECT_EQ(levels[0]["bestzeit"], 61.0);
    EXPECT_EQ(levels[0]["halter"], "Anna");

    // The stored file is the one submitted, and a ghost again.
    const HttpAnswer file = board->lapFile(std::to_string(rows[0]["id"].get<int64_t>()));
    EXPECT_EQ(file.body, fakeRecordFile(61.0, 4000));
    EXPECT_EQ(file.contentType, "application/octet-stream");
    for (const char* id : {"0", "999999", "abc", ""})
        EXPECT_EQ(board->lapFile(id).status, 404) << id;

    for (const HttpAnswer& page : {board->frontPage(), board->levelPage(level)}) {
        EXPECT_EQ(page.status, 200);
        EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
        EXPECT_NE(page.body.find("<td class=\"name\"><a href=\"/fahrer/J%C3%BCrgen\">J\xc3\xbcrgen</a></td><td class=\"zeit\">"
                                 "<a href=\"/runde/2\">01:03:50</a>"),
                  std::string::npos)
            << page.body;
        EXPECT_NE(page.body.find("href=\"/runde/"), std::string::npos);
        EXPECT_NE(page.body.find("name=\"viewport\""), std::string::npos);
        EXPECT_EQ(page.body.find("<script"), std::string::npos);
    }
    EXPECT_NE(board->levelPage(level).body.find("href=\"/api/v1/runden/"), std::string::npos);
    EXPECT_EQ(board->levelPage("0000000000000bad").status, 404);
    EXPECT_EQ(board->health().status, 200);
}

// Runs each test of the fixture once per backend. A new store kind has to be listed here to be
// tested; the function makes its name part of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return storeKindName(info.param); });
