// The board's pages and the author laps, black box: the real server with its
// shipped author runs, and laps of every track made from the golden replays
// (a lap of each replay, nudged into a lap of its own, as a player's).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include "base/TimeText.h"
#include "server/RecordVariants.h"
#include "server/ServerProcess.h"
#include "server/ThrowawayStore.h"
#include "support/BuildPaths.h"

using nlohmann::json;

namespace {
// A track under the names the pages know it by, with the replay its laps are cut from. A gates
// value of 0 means that no exact number is expected; the track page then only has to show at least
// four.
struct Track {
    std::string file, title, replay;
    size_t gates;
};
// The order matters: the track page test pairs entry t of this list with entry t of the server's
// own track list.
const std::vector<Track> tracks = {
    {"track1", "Inselrunde", "tests/data/replays/three-laps.krr", 5},
    {"track2", "Passstrasse", "tests/data/replays/track2.krr", 0},
    {"track3", "Kuestenbogen", "tests/data/replays/track3.krr", 0},
    {"track4", "Waldpfad", "tests/data/replays/track4.krr", 0},
};

// A player key of 64 equal characters. Each name is sent with one fixed character, so Anna's laps
// all arrive with the same key and Bert's with another.
std::string keyOf(char digit) { return std::string(64, digit); }

// Counts overlapping finds too, as the search resumes one character after the last hit. The texts
// looked for here cannot overlap themselves, so each stands for one element of the page.
size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::string bytesOf(const LapRecord& record)
{
    const auto bytes = encodeRecord(record);
    return std::string(bytes.begin(), bytes.end());
}

// One server for the whole suite, with two laps of their own on every track
// under two names, the slower sent first, and a slower third lap of Anna's.
class BoardPages : public ::testing::Test {
protected:
    // Runs once before the first test. It starts the server on a fresh store, then sends three
    // laps per track and notes their ids and times, which the tests use as their expected values.
    // The tests only read from the board or send laps that are refused, so none of them changes
    // what another sees.
    static void SetUpTestSuite()
    {
        store = new ThrowawayStore(StoreKind::Sqlite);
        std::vector<std::string> options = store->serverOptions();
        options.insert(options.end(), {"--autoren", "Autoren", "--oeffentlich", "http://bestenliste.example:8080"});
        server = new ServerProcess(options);
        auto client = server->client();
        for (const Track& track : tracks) {
            // Lap 3 of the replay is the model for three variants. The variants are needed because
            // an unchanged lap of these replays is refused as the author's own.
            const LapRecord last = recordOfLap(sourceFolder(), "Scene/" + track.file + ".scene", track.replay, 3);
            const auto own = recordVariants(last, 3, sourceFolder(), "Scene/" + track.file + ".scene");
            std::vector<std::pair<double, std::string>> laps;
            // The time is decoded from the very bytes that will be sent and placed first in the
            // pair, so sorting puts the fastest lap at index 0.
            for (const std::string& bytes : own)
                laps.emplace_back(decodeRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()).record.lapSeconds, bytes);
            std::sort(laps.begin(), laps.end());
            // Anna: her slowest, then her fastest, then the middle one; Bert between.
            const std::pair<std::string, std::string> sends[] = {
                {"Anna", laps[2].second}, {"Anna", laps[0].second}, {"Bert", laps[1].second}};
            for (const auto& [name, bytes] : sends) {
                auto answer = client.Post("/api/v1/runden", {{"X-Spieler", name}, {"X-Spieler-Schluessel", keyOf(name[0] == 'A' ? 'a' : 'b')}},
                                          bytes, "application/octet-stream");
                // A lap that is not stored stops the setup with the server's answer. Going on
                // would leave a gap in the ids, and every later index would point at the wrong
                // lap.
                if (!answer || answer->status != 201)
                    throw std::runtime_error("lap not taken: " + (answer ? answer->body : std::string("no answer")));
                ids[track.file].push_back(json::parse(answer->body)["id"].get<int64_t>());
            }
            times[track.file] = {laps[0].first, laps[1].first, laps[2].first};
        }
    }
    // The server goes first, because it was started with the store's options and works on that
    // store until it ends.
    static void TearDownTestSuite()
    {
        delete server;
        delete store;
    }

    static httplib::Result get(const std::string& path) { return server->client().Get(path); }

    // Static, because the test framework creates a new fixture object for each test while the
    // server and its laps have to outlast them all.
    static ThrowawayStore* store;
    static ServerProcess* server;
    static std::map<std::string, std::vector<int64_t>> ids;   // per track: Anna's slow, Anna's fast, Bert's
    static std::map<std::string, std::vector<double>> times;  // per track: fastest first
};
ThrowawayStore* BoardPages::store = nullptr;
ServerProcess* BoardPages::server = nullptr;
std::map<std::string, std::vector<int64_t>> BoardPages::ids;
std::map<std::string, std::vector<double>> BoardPages::times;
}  // namespace

TEST_F(BoardPages, TheAuthorRunsAreRefusedAsAPlayersLapEveryLapOfThem)
{
    // All three laps of every replay are tried, unchanged. Lap 3 is the telling one: its altered
    // variants were accepted in the setup, but the lap itself is a conflict, and the answer has to
    // name the author's lap as the reason.
    for (const Track& track : tracks)
        for (int32_t lap : {1, 2, 3}) {
            SCOPED_TRACE(track.file + " lap " + std::to_string(lap));
            const LapRecord author = recordOfLap(sourceFolder(), "Scene/" + track.file + ".scene", track.replay, lap);
            auto answer = server->client().Post("/api/v1/runden", {{"X-Spieler", "Dieb"}, {"X-Spieler-Schluessel", keyOf('d')}},
                                                bytesOf(author), "application/octet-stream");
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->status, 409);
            EXPECT_NE(answer->body.find("Autorenrunde"), std::string::npos) << answer->body;
        }
}

TEST_F(BoardPages, TheShippedAuthorRunsAreTheGoldenReplays)
{
    for (const Track& track : tracks) {
        const std::filesystem::path folder(sourceFolder());
        // Opened as binary so that the comparison covers the exact bytes, with no translation of
        // line ends on any platform.
        std::ifstream golden(folder / track.replay, std::ios::binary), author(folder / ("Autoren/" + track.file + ".krr"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(golden), {}), std::string(std::istreambuf_iterator<char>(author), {}))
            << track.file << ": scripts/record-golden-replay.sh copies them";
    }
}

TEST_F(BoardPages, FrontPageNamesEveryTrackWithItsMapTopLapsAuthorTimeAndHowToJoin)
{
    auto page = get("/");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    const std::string& html = page->body;
    for (const Track& track : tracks) {
        SCOPED_TRACE(track.title);
        EXPECT_NE(html.find(">" + track.title + "</a></h2>"), std::string::npos);
        // The link goes to Anna's second lap, id index 1, and shows the fastest time, time index
        // 0. Her slower first lap must not take its place.
        EXPECT_NE(html.find("href=\"/runde/" + std::to_string(ids[track.file][1]) + "\">" + formatTime(times[track.file][0])),
                  std::string::npos);
    }
    // The page shows the track's title, not its file name, as the text of an element. The map and
    // author time counts below then require exactly one of each per track.
    EXPECT_EQ(html.find(">track1<"), std::string::npos);
    EXPECT_EQ(count(html, "<svg"), tracks.size());
    EXPECT_EQ(count(html, "Autorenzeit "), tracks.size());
    EXPECT_NE(html.find("./play.sh --bestenliste http://bestenliste.example:8080 --name NAME"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

TEST_F(BoardPages, TrackPageDrawsTheMapTheRecordsLineAndTheBoardWithSplitsGapsAndTheAuthorRow)
{
    // The fingerprint is taken from the server's list and not written down here. It serves as the
    // third address of a track, next to title and file name, and all three must give the same page
    // to the byte.
    auto boardJson = json::parse(get("/api/v1/strecken").value().body)["strecken"];
    for (size_t t = 0; t < tracks.size(); ++t) {
        const Track& track = tracks[t];
        SCOPED_TRACE(track.title);
        const std::string fingerprint = boardJson[t]["fingerabdruck"];
        auto byName = get("/strecke/" + track.title);
        auto byFile = get("/strecke/" + track.file);
        auto byPrint = get("/strecke/" + fingerprint);
        ASSERT_TRUE(byName && byFile && byPrint);
        ASSERT_EQ(byName->status, 200);
        EXPECT_EQ(byFile->body, byName->body);
        EXPECT_EQ(byPrint->body, byName->body);
        const std::string& html = byName->body;
        // The map: road with its edges, the finish line, every gate numbered.
        const size_t gates = count(html, "<g class=\"tor\">");
        EXPECT_GE(gates, 4u);
        // Only track1 has its number fixed, at 5. For the others the number found on the map
        // becomes the measure for the numbered labels and the table columns, so map and table must
        // agree.
        if (track.gates) {
            EXPECT_EQ(gates, track.gates);
        }
        EXPECT_EQ(count(html, "<g class=\"ziel\">"), 1u);
        for (size_t g = 1; g <= gates; ++g)
            EXPECT_NE(html.find(">" + std::to_string(g) + "</text></g>"), std::string::npos);
        EXPECT_NE(html.find("Rekord von Anna, " + formatTime(times[track.file][0])), std::string::npos);
        EXPECT_GT(count(html, "<g class=\"linie\""), 0u);
        // The board: a column per gate, Bert's gap to Anna, the author's row without a place.
        EXPECT_EQ(count(html, "<th class=\"zeit schmal-weg\">Tor "), gates);
        const std::regex annaFirst("<tr><td class=\"rang\">1</td><td class=\"name\"><a href=\"/fahrer/Anna\">Anna</a>");
        EXPECT_TRUE(std::regex_search(html, annaFirst));
        // The gap is Bert's time minus Anna's with two decimals. The format writes a point where
        // the page has a comma, so a gap of 0.25 is first "+0.25" and then "+0,25".
        char gap[32];
        std::snprintf(gap, sizeof gap, "+%.2f", times[track.file][1] - times[track.file][0]);
        std::string gapText = gap;
        gapText[gapText.find('.')] = ',';
        EXPECT_NE(html.find("<td class=\"zeit\">" + gapText + "</td>"), std::string::npos) << gapText;
        EXPECT_NE(html.find("<tr class=\"autor\"><td class=\"rang\"></td><td class=\"name\">Autor</td>"), std::string::npos);
        // Three laps were sent, but the board has one row per player, so two are expected. The
        // author's time comes in a field of its own, and its text has to match the author row on
        // the page.
        const json board = json::parse(get("/api/v1/strecken/" + fingerprint + "/bestenliste").value().body);
        EXPECT_EQ(board["bestenliste"].size(), 2u) << "the author is no player";
        EXPECT_EQ(board["bestenliste"][0]["name"], "Anna");
        ASSERT_TRUE(board["autor"].is_object());
        EXPECT_NE(html.find(">" + std::string(board["autor"]["zeit_text"]) + "<span class=\"medaille m-autor\""), std::string::npos);
        EXPECT_FALSE(board["bestenliste"][0]["medaille"].is_null());
    }
}

TEST_F(BoardPages, LapPageShowsTheDrivenLineSpeedSplitsAndTheDeltaToTheRecordOrAChosenLap)
{
    for (const Track& track : tracks) {
        SCOPED_TRACE(track.title);
        // Index 0 is Anna's slow lap, 1 her record and 2 Bert's lap. Their times are found at
        // index 2, 0 and 1.
        const auto& own = ids[track.file];
        auto page = get("/runde/" + std::to_string(own[2]));  // Bert's, against Anna's record
        ASSERT_TRUE(page);
        ASSERT_EQ(page->status, 200);
        const std::string& html = page->body;
        EXPECT_NE(html.find("<h1>" + formatTime(times[track.file][1])), std::string::npos);
        EXPECT_GT(count(html, "<g class=\"linie\""), 0u);
        EXPECT_NE(html.find("<h2>Geschwindigkeit</h2>"), std::string::npos);
        EXPECT_NE(html.find("<h2>Abstand zu Anna (" + formatTime(times[track.file][0]) + ")</h2>"), std::string::npos);
        EXPECT_EQ(count(html, "class=\"kurve\""), 3u);  // both speeds and the delta
        EXPECT_NE(html.find("<td>Ziel</td><td class=\"zeit\">" + formatTime(times[track.file][1])), std::string::npos);
        // The record itself against the author; any lap against a chosen one.
        EXPECT_NE(get("/runde/" + std::to_string(own[1])).value().body.find("<h2>Abstand zu Autor ("), std::string::npos);
        // The chosen lap replaces the record as the reference: the heading still says Anna, but
        // with her slowest time, which tells the two cases apart.
        const std::string against = get("/runde/" + std::to_string(own[2]) + "?gegen=" + std::to_string(own[0])).value().body;
        EXPECT_NE(against.find("<h2>Abstand zu Anna (" + formatTime(times[track.file][2]) + ")</h2>"), std::string::npos);
        // The second lap, b, is the reference, so the heading names Bert although Anna's lap comes
        // first. Both driven lines are drawn on the map.
        auto both = get("/vergleich?a=" + std::to_string(own[0]) + "&b=" + std::to_string(own[2]));
        ASSERT_EQ(both.value().status, 200);
        EXPECT_EQ(count(both->body, "class=\"linie\""), 2u);
        EXPECT_NE(both->body.find("<h2>Abstand zu Bert ("), std::string::npos);
    }
    // Laps of two tracks are not compared.
    EXPECT_EQ(get("/vergleich?a=" + std::to_string(ids["track1"][0]) + "&b=" + std::to_string(ids["track2"][0])).value().status, 400);
}

TEST_F(BoardPages, PlayerPageHasEveryTracksBestAndEachImprovement)
{
    auto page = get("/fahrer/Anna");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    const std::string& html = page->body;
    for (const Track& track : tracks) {
        SCOPED_TRACE(track.title);
        const auto& own = ids[track.file];
        // Each track has its own heading, and below it both of Anna's laps are linked: the first
        // lap sent was the slower one, so the second counts as an improvement and does not push
        // the first off the page.
        EXPECT_NE(html.find("<h3>" + track.title + "</h3>"), std::string::npos);
        // Her slower first lap and the faster one are both there, the faster with its gain.
        EXPECT_NE(html.find("href=\"/runde/" + std::to_string(own[0]) + "\""), std::string::npos);
        EXPECT_NE(html.find("href=\"/runde/" + std::to_string(own[1]) + "\""), std::string::npos);
    }
    // Exactly one first lap per track: the improvement must not carry that label too.
    EXPECT_EQ(count(html, "erste Runde"), tracks.size());
    EXPECT_EQ(count(html, "<h3>"), tracks.size());
}

TEST_F(BoardPages, HtmlRoutesAnswerAnHtmlErrorPageAndTheApiJson)
{
    // Unknown names, ids that are no number, negative, unused or too large for 64 bits, and a
    // comparison lap that is no number all give 404. A comparison without its second lap gives
    // 400. The encoded names decode to markup, and %FF to a byte that is not valid UTF-8. The last
    // two paths lie under the API, so their errors have to be JSON.
    const struct {
        std::string path;
        int status;
        bool html;
    } cases[] = {
        {"/nirgends", 404, true},
        {"/strecke/Nirgendwo", 404, true},
        {"/strecke/%3Cscript%3E", 404, true},
        {"/strecke/" + std::string(300, 'a'), 404, true},
        {"/runde/abc", 404, true},
        {"/runde/-1", 404, true},
        {"/runde/999999999", 404, true},
        {"/runde/99999999999999999999999", 404, true},
        {"/runde/1?gegen=x", 404, true},
        {"/vergleich?a=1", 400, true},
        {"/fahrer/Niemand", 404, true},
        {"/fahrer/%3Cb%3E", 404, true},
        {"/fahrer/%FF", 404, true},
        {"/api/v1/nirgends", 404, false},
        {"/api/v1/runden/abc", 404, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto answer = get(c.path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        const std::string type = answer->get_header_value("Content-Type");
        EXPECT_EQ(type, c.html ? "text/html; charset=utf-8" : "application/json; charset=utf-8");
        // For the paths that contain encoded markup this shows that the error page does not repeat
        // the name as live tags. The other paths pass through the same check.
        EXPECT_EQ(answer->body.find("<script"), std::string::npos);
        EXPECT_EQ(answer->body.find("<b>"), std::string::npos);
    }
}

TEST_F(BoardPages, DatesCarryTheirTimeZone)
{
    const std::string html = get("/strecke/Inselrunde").value().body;
    // The pattern wants day, month and four-digit year, then hours and minutes, and the zone
    // directly before the cell closes. One such cell on the page is enough.
    EXPECT_TRUE(std::regex_search(html, std::regex("<td class=\"datum\">\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d UTC</td>")));
}
