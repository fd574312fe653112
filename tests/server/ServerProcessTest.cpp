#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include "base/TimeText.h"
#include "server/BoardStore.h"
#include "server/GoldenRecord.h"
#include "server/PausableRelay.h"
#include "server/PostgresConnection.h"
#include "server/RecordVariants.h"
#include "server/SqliteConnection.h"
#include "server/ThrowawayStore.h"
#include "support/BuildPaths.h"

using nlohmann::json;

namespace {
std::string keyOf(char digit) { return std::string(64, digit); }

httplib::Result submit(httplib::Client& client, const std::string& name, const std::string& key, const std::string& body)
{
    return client.Post("/api/v1/runden", {{"X-Spieler", name}, {"X-Spieler-Schluessel", key}}, body,
                       "application/octet-stream");
}

std::string levelOf(const LapRecord& record) { return fingerprintText(record.levelFingerprint); }

json boardOn(httplib::Client& client, const std::string& level)
{
    auto answer = client.Get("/api/v1/strecken/" + level + "/bestenliste?anzahl=100");
    if (!answer || answer->status != 200)
        return json();
    return json::parse(answer->body)["bestenliste"];
}

std::unique_ptr<SqlConnection> directConnection(const ThrowawayStore& store)
{
    if (store.kind == StoreKind::Sqlite)
        return std::make_unique<SqliteConnection>(store.sqliteFile());
    return std::make_unique<PostgresConnection>(store.postgresDatabaseUrl(), adminPatience);
}

class ServerProcessTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { SKIP_WITHOUT_STORE(GetParam()); }
};
}  // namespace

TEST_P(ServerProcessTest, GoldenRecordAcceptedAndEveryForgeryRefused)
{
    ThrowawayStore store(GetParam());
    ServerProcess server(store.serverOptions());
    auto client = server.client();
    const LapRecord golden = goldenRecord();
    const std::string level = levelOf(golden);

    auto accepted = submit(client, "Schnecke", keyOf('a'), goldenRecordFile());
    ASSERT_TRUE(accepted);
    ASSERT_EQ(accepted->status, 201) << accepted->body;
    const json lap = json::parse(accepted->body);
    EXPECT_EQ(lap["rang"], 1);
    EXPECT_EQ(lap["zeit"], golden.lapSeconds);
    EXPECT_EQ(lap["zeit_text"], formatTime(golden.lapSeconds));
    const json boardBefore = boardOn(client, level);
    ASSERT_EQ(boardBefore.size(), 1u);

    LapRecord timeChanged = golden;  // a hundredth faster, the pose count unchanged
    timeChanged.lapSeconds -= 0.01;
    if (posesForLap(timeChanged.lapSeconds) != golden.poses.size())
        timeChanged.lapSeconds = golden.lapSeconds - 0.001;
    LapRecord inputChanged = golden;  // Up let go for one tick early in the run
    inputChanged.runInputs[replayformat::headerSize + 300] ^= 1;
    LapRecord poseMoved = golden;
    poseMoved.poses[poseMoved.poses.size() / 2].position[0] += 0.01f;
    LapRecord foreign = golden;
    foreign.levelFingerprint ^= 0x5a5a;
    const std::string cut = goldenRecordFile().substr(0, goldenRecordFile().size() / 3);
    LapRecord stolen = golden;  // the downloaded ghost with one more tick of run after the lap
    Replay run;
    int version = 0;
    decodeReplay(std::string(golden.runInputs.begin(), golden.runInputs.end()), run, version);
    run.ticks.push_back({});
    run.checksums.resize(run.ticks.size() / 60);  // one more tick never reaches another checksum here
    const std::string longerRun = encodeReplay(run);
    stolen.runInputs.assign(longerRun.begin(), longerRun.end());

    const struct {
        const char* what;
        std::string name;
        std::string key;
        std::string body;
        int status;
        const char* reason;  // part of "fehler"; none for an answer with the lap's id
    } cases[] = {
        {"the same file again", "Schnecke", keyOf('a'), goldenRecordFile(), 200, nullptr},
        {"the lap under another name, its run longer", "Dieb", keyOf('d'), recordBytes(stolen), 409,
         "Diese Runde geh\xc3\xb6rt schon Schnecke"},
        {"the lap time changed", "Schnecke", keyOf('a'), recordBytes(timeChanged), 422, "Rundenzeit"},
        {"one input byte changed", "Schnecke", keyOf('a'), recordBytes(inputChanged), 422, "weicht ab bei Tick"},
        {"one pose moved", "Schnecke", keyOf('a'), recordBytes(poseMoved), 422, "weicht ab bei Tick"},
        {"a foreign level", "Schnecke", keyOf('a'), recordBytes(foreign), 422, "Unbekannte Strecke"},
        {"a file cut short", "Schnecke", keyOf('a'), cut, 422, "Datei besch\xc3\xa4" "digt"},
        {"2 MB of zeros", "Schnecke", keyOf('a'), std::string(2'000'000, '\0'), 413, nullptr},
        {"a taken name with another key", "Schnecke", keyOf('b'), recordBytes(poseMoved), 403, "Name vergeben"},
        // A control character is no HTTP: refused with the request, before any route.
        {"a name with a control character", "Schne\x07" "cke", keyOf('a'), goldenRecordFile(), 400, "Steuerzeichen"},
        {"a name with an escape", "\x1b[31mrot", keyOf('a'), goldenRecordFile(), 400, "Steuerzeichen"},
        {"a name of 21 characters", std::string(21, 'z'), keyOf('a'), goldenRecordFile(), 400, "Name"},
        {"a name with markup", "<b>", keyOf('a'), goldenRecordFile(), 400, "Name"},
    };
    for (const auto& c : cases) {
        auto answer = submit(client, c.name, c.key, c.body);
        ASSERT_TRUE(answer) << c.what << ": " << httplib::to_string(answer.error());
        EXPECT_EQ(answer->status, c.status) << c.what << ": " << answer->body;
        const json body = json::parse(answer->body, nullptr, false);
        ASSERT_FALSE(body.is_discarded()) << c.what << ": not JSON: " << answer->body;
        if (c.reason) {
            EXPECT_NE(body.value("fehler", "").find(c.reason), std::string::npos) << c.what << ": " << answer->body;
        } else if (c.status == 200) {
            EXPECT_EQ(body["id"], lap["id"]) << c.what;
        }
        EXPECT_EQ(boardOn(client, level), boardBefore) << "changed by " << c.what;
    }

    // The ghost comes back byte for byte, and the pages show the lap.
    auto ghost = client.Get("/api/v1/runden/" + std::to_string(lap["id"].get<int64_t>()));
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->body, goldenRecordFile());
    const json levels = json::parse(client.Get("/api/v1/strecken")->body)["strecken"];
    ASSERT_GE(levels.size(), 1u);
    EXPECT_EQ(levels[0]["halter"], "Schnecke");
    for (const std::string& path : {std::string("/"), "/strecke/" + level}) {
        auto page = client.Get(path);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_NE(page->body.find(">Schnecke</a></td><td class=\"zeit\"><a href=\"/runde/" + std::to_string(lap["id"].get<int64_t>()) +
                                  "\">" + formatTime(golden.lapSeconds)),
                  std::string::npos)
            << path;
    }
    EXPECT_EQ(client.Get("/gesund")->status, 200);
    EXPECT_EQ(client.Get("/api/v1/runden/99999")->status, 404);
    EXPECT_EQ(client.Get("/nichts/../etc/passwd")->status, 404);
}

TEST_P(ServerProcessTest, KilledWhileLapsAreInFlightKeepsEveryAnsweredLap)
{
    ThrowawayStore store(GetParam());
    const auto variants = recordVariants(goldenRecord(), 40, sourceFolder());
    const std::string level = levelOf(goldenRecord());
    std::vector<int64_t> answeredIds;
    std::mutex answeredMutex;
    {
        ServerProcess server(concat(store.serverOptions(), {"--warteschlange", "64"}));
        std::atomic<int> created{0};
        std::vector<std::thread> senders;
        for (size_t i = 0; i < variants.size(); ++i)
            senders.emplace_back([&, i] {
                auto client = server.client();
                auto answer = submit(client, "Fahrer " + std::to_string(i), keyOf("0123456789abcdef"[i % 16]) , variants[i]);
                if (answer && answer->status == 201) {
                    std::lock_guard<std::mutex> lock(answeredMutex);
                    answeredIds.push_back(json::parse(answer->body)["id"]);
                    ++created;
                }
            });
        // Killed once a few laps are answered and the rest are still being driven.
        while (created < 5 && server.program.running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        server.program.signal(SIGKILL);
        server.program.wait(30);
        for (auto& sender : senders)
            sender.join();
    }
    ASSERT_GE(answeredIds.size(), 5u);
    EXPECT_LT(answeredIds.size(), variants.size()) << "the kill came after every lap was done";

    ServerProcess restarted(store.serverOptions());
    auto client = restarted.client();
    const json board = boardOn(client, level);
    for (int64_t id : answeredIds) {
        bool shown = false;
        for (const json& row : board)
            shown = shown || row["id"] == id;
        EXPECT_TRUE(shown) << "lap " << id << " was answered 201 and is lost";
        EXPECT_EQ(client.Get("/api/v1/runden/" + std::to_string(id))->status, 200);
    }
    auto direct = directConnection(store);
    EXPECT_EQ(direct->integrityCheck(), "ok");
    if (store.kind == StoreKind::Postgres) {
        // PostgreSQL's own check of every index of the board's tables page by
        // page; it throws on a damaged one.
        direct->execute("CREATE EXTENSION IF NOT EXISTS amcheck");
        const auto checked = direct->query(
            "SELECT bt_index_parent_check(i.indexrelid, true) FROM pg_index i "
            "WHERE i.indrelid IN ('laps'::regclass, 'players'::regclass)",
            {});
        EXPECT_EQ(checked.size(), 8u);  // two keys, two unique columns, two board indexes, the folded names, the players' laps
    }
}

TEST_P(ServerProcessTest, TwoServersOnOneStoreServeOneBoard)
{
    ThrowawayStore store(GetParam());
    const auto variants = recordVariants(goldenRecord(), 2, sourceFolder());
    const std::string level = levelOf(goldenRecord());
    ServerProcess first(store.serverOptions());
    ServerProcess second(store.serverOptions());
    auto toFirst = first.client();
    auto toSecond = second.client();
    ASSERT_EQ(submit(toFirst, "Erste", keyOf('1'), variants[0])->status, 201);
    ASSERT_EQ(submit(toSecond, "Zweite", keyOf('2'), variants[1])->status, 201);
    // A name claimed on one server is taken on the other.
    EXPECT_EQ(submit(toSecond, "Erste", keyOf('9'), goldenRecordFile())->status, 403);
    for (httplib::Client* client : {&toFirst, &toSecond}) {
        const json board = boardOn(*client, level);
        ASSERT_EQ(board.size(), 2u);
        std::set<std::string> names = {board[0]["name"], board[1]["name"]};
        EXPECT_EQ(names, (std::set<std::string>{"Erste", "Zweite"}));
        EXPECT_EQ(board[0]["rang"], 1);
        EXPECT_EQ(board[1]["rang"], 2);
    }
}

TEST_P(ServerProcessTest, OneLapSentAtOnceThroughTwoServersIsStoredOnce)
{
    ThrowawayStore store(GetParam());
    const int laps = 6;
    const auto variants = recordVariants(goldenRecord(), laps, sourceFolder());
    ServerProcess first(store.serverOptions());
    ServerProcess second(store.serverOptions());
    for (int i = 0; i < laps; ++i) {
        // The same lap as another file: one idle tick more of run after it.
        RecordReadResult read = decodeRecord(reinterpret_cast<const uint8_t*>(variants[i].data()), variants[i].size());
        ASSERT_EQ(read.problem, RecordProblem::Ok);
        Replay run;
        int version = 0;
        decodeReplay(std::string(read.record.runInputs.begin(), read.record.runInputs.end()), run, version);
        run.ticks.push_back({});
        run.checksums.resize(run.ticks.size() / 60);
        const std::string longerRun = encodeReplay(run);
        LapRecord longer = read.record;
        longer.runInputs.assign(longerRun.begin(), longerRun.end());

        std::atomic<int> ready{0};
        int statuses[2] = {0, 0};
        auto sendAtOnce = [&](ServerProcess& server, const std::string& name, char key, const std::string& body, int& status) {
            auto client = server.client();
            ++ready;
            while (ready < 2) {
            }
            auto answer = submit(client, name, keyOf(key), body);
            status = answer ? answer->status : 0;
        };
        std::thread a(sendAtOnce, std::ref(first), "Erste " + std::to_string(i), 'a', std::cref(variants[i]), std::ref(statuses[0]));
        std::thread b(sendAtOnce, std::ref(second), "Zweite " + std::to_string(i), 'b', recordBytes(longer), std::ref(statuses[1]));
        a.join();
        b.join();
        EXPECT_EQ(std::multiset<int>(statuses, statuses + 2), (std::multiset<int>{201, 409})) << "lap " << i;
    }
    auto client = first.client();
    EXPECT_EQ(boardOn(client, levelOf(goldenRecord())).size(), size_t(laps));
}

TEST_P(ServerProcessTest, BodyTrickledInIsCutOffAfterItsDeadline)
{
    ThrowawayStore store(GetParam());
    ServerProcess server(store.serverOptions());
    const int socketFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(server.port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string head = "POST /api/v1/runden HTTP/1.1\r\nHost: x\r\nX-Spieler: Langsam\r\nX-Spieler-Schluessel: " +
                             keyOf('a') + "\r\nContent-Length: 100\r\n\r\n";
    ASSERT_EQ(send(socketFd, head.data(), head.size(), MSG_NOSIGNAL), ssize_t(head.size()));
    const auto start = std::chrono::steady_clock::now();
    std::string answer;
    // One byte a second: never idle long enough for the socket's own timeout.
    for (int i = 0; i < 30 && answer.empty(); ++i) {
        send(socketFd, "x", 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        char buffer[512];
        const ssize_t got = recv(socketFd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0)
            answer.assign(buffer, size_t(got));
        else if (got == 0)
            answer = "(closed)";
    }
    close(socketFd);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NE(answer.find("408"), std::string::npos) << answer;
    EXPECT_LT(seconds, 14.0);
    EXPECT_GE(seconds, 9.0);
}

TEST_P(ServerProcessTest, StartsOnlyOnAStoreItCanUse)
{
    ThrowawayStore store(GetParam());
    {
        ServerProcess server(store.serverOptions());
        const std::string console = server.program.console();
        EXPECT_NE(console.find("Strecke track1 (Fingerabdruck " + levelOf(goldenRecord()) + ")"), std::string::npos) << console;
        EXPECT_NE(console.find(store.kind == StoreKind::Sqlite ? "Speicher: SQLite " : "Speicher: PostgreSQL "),
                  std::string::npos)
            << console;
        server.program.signal(SIGTERM);
        EXPECT_EQ(server.program.wait(30), 0);
    }
    // A store a later server has written: this one must leave it alone.
    const int64_t later = boardSchemaVersion + 1;
    directConnection(store)->execute("UPDATE schema_version SET version = " + std::to_string(later));
    Program newer(concat({serverProgram(), "--port", "0"}, store.serverOptions()), sourceFolder());
    EXPECT_EQ(newer.wait(60), 1);
    EXPECT_NE(newer.errorConsole().find("Schema-Version " + std::to_string(later)), std::string::npos)
        << newer.errorConsole();
    const auto version = directConnection(store)->query("SELECT version FROM schema_version", {});
    EXPECT_EQ(asInteger(version.at(0).at(0)), later) << "a refused store must be left as it was";
}

TEST(ServerOnAFrozenDatabaseTest, EveryRequestIsAnswered503InTimeAndTheServerRecovers)
{
    SKIP_WITHOUT_STORE(StoreKind::Postgres);
    ThrowawayStore store(StoreKind::Postgres);
    // The server reaches its database through a relay that can stop passing bytes on.
    const std::string url = store.postgresDatabaseUrl();
    const size_t portStart = url.rfind(':') + 1;
    const size_t portEnd = url.find('/', portStart);
    PausableRelay relay(std::stoi(url.substr(portStart, portEnd - portStart)));
    const std::string relayed = url.substr(0, portStart) + std::to_string(relay.port) + url.substr(portEnd);
    ServerProcess server({"--datenbank", relayed});
    auto client = server.client();
    const auto variants = recordVariants(goldenRecord(), 1, sourceFolder());
    ASSERT_EQ(submit(client, "Schnecke", keyOf('a'), goldenRecordFile())->status, 201);

    relay.pause();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the boards kept a second are gone
    const struct {
        const char* what;
        std::function<httplib::Result()> ask;
    } requests[] = {
        {"/gesund", [&] { return client.Get("/gesund"); }},
        {"the levels", [&] { return client.Get("/api/v1/strecken"); }},
        {"the front page", [&] { return client.Get("/"); }},
        {"a board", [&] { return client.Get("/api/v1/strecken/" + levelOf(goldenRecord()) + "/bestenliste"); }},
        {"a new lap", [&] { return submit(client, "Neu", keyOf('b'), variants[0]); }},
    };
    for (const auto& r : requests) {
        const auto start = std::chrono::steady_clock::now();
        auto answer = r.ask();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(answer) << r.what;
        EXPECT_EQ(answer->status, 503) << r.what << ": " << answer->body;
        EXPECT_TRUE(answer->has_header("Retry-After")) << r.what;
        // The goal is 2 s; the bound is looser, for a shared machine.
        EXPECT_LT(seconds, 3.0) << r.what;
    }

    relay.resume();
    const auto resumed = std::chrono::steady_clock::now();
    int status = 0;
    while (status != 200 && std::chrono::steady_clock::now() - resumed < std::chrono::seconds(10)) {
        status = client.Get("/gesund")->status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(status, 200) << "not back 10 s after the database came back";
    EXPECT_EQ(submit(client, "Neu", keyOf('b'), variants[0])->status, 201);
}

TEST(ServerCommandLineTest, BadOptionsAndUnreachableStoresEndWithAMessage)
{
    const struct {
        std::vector<std::string> options;
        const char* message;
    } cases[] = {
        {{"--farbe", "rot"}, "Unbekannte Option: --farbe"},
        {{"--port", "70000"}, "--port"},
        {{"--port"}, "--port braucht einen Wert"},
        {{"--arbeiter", "0"}, "--arbeiter"},
        {{"--datenbank", "mysql://x"}, "--datenbank"},
        {{"--spiel", "/nirgendwo/kriechrennen"}, "Spielordner /nirgendwo/kriechrennen"},
        {{"--datenbank", "postgresql://kr:geheim@127.0.0.1:1/bestenliste?connect_timeout=2"},
         "postgresql://kr:***@127.0.0.1:1/bestenliste"},
    };
    for (const auto& c : cases) {
        Program server(concat({serverProgram()}, c.options), sourceFolder());
        EXPECT_EQ(server.wait(60), 1) << c.message;
        EXPECT_NE(server.errorConsole().find(c.message), std::string::npos) << server.errorConsole();
        EXPECT_EQ(server.errorConsole().find("geheim"), std::string::npos);
    }
}

TEST(ServerCommandLineTest, ATakenPortEndsTheStartAndHelpNamesEveryOption)
{
    ThrowawayStore store(StoreKind::Sqlite);
    ServerProcess first(store.serverOptions());
    ThrowawayStore other(StoreKind::Sqlite);
    Program second(concat({serverProgram(), "--port", std::to_string(first.port)}, other.serverOptions()),
                   sourceFolder());
    EXPECT_EQ(second.wait(60), 1);
    EXPECT_EQ(second.errorConsole(), "Fehler: Port " + std::to_string(first.port) + " ist belegt\n");
    // Said before anything is loaded: no level, no store named.
    EXPECT_EQ(second.console(), "");
    EXPECT_TRUE(first.program.running());

    Program help({serverProgram(), "--help"}, sourceFolder());
    EXPECT_EQ(help.wait(60), 0);
    for (const char* option : {"--port", "--adresse", "--daten", "--datenbank", "--spiel", "--arbeiter", "--einsendungen",
                               "--warteschlange", "--prueftakte", "--verbindungen", "--proxy"})
        EXPECT_NE(help.console().find(option), std::string::npos) << option;
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerProcessTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return storeKindName(info.param); });
