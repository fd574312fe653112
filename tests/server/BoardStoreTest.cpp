#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "server/SqliteConnection.h"
#include "server/ThrowawayStore.h"

namespace {
NewLap lapOf(const std::string& name, double seconds, const std::string& digest, const std::string& level = "00000000000012ab")
{
    NewLap lap;
    lap.level = level;
    lap.name = name;
    lap.keyHash = "hash-of-" + name;
    lap.lapNumber = 2;
    lap.seconds = seconds;
    lap.fileDigest = digest;
    lap.file = {1, 2, 3, uint8_t(digest.size())};
    lap.date = "2026-12-16T14:00:00Z";
    return lap;
}

class BoardStoreTest : public ::testing::TestWithParam<StoreKind> {};
}  // namespace

TEST_P(BoardStoreTest, EachPlayersBestLapRankedFastestFirst)
{
    SKIP_WITHOUT_STORE(GetParam());
    ThrowawayStore throwaway(GetParam());
    auto store = throwaway.open();
    const std::string level = "00000000000012ab";
    const struct {
        const char* name;
        double seconds;
        const char* digest;
    } laps[] = {
        {"Anna", 80.5, "a1"}, {"Bert", 79.25, "b1"}, {"Anna", 78.0, "a2"},
        {"Cem", 90.0, "c1"},  {"Bert", 85.0, "b2"},  {"Anna", 81.0, "a3"},
    };
    for (const auto& lap : laps)
        ASSERT_EQ(store->store(lapOf(lap.name, lap.seconds, lap.digest)).kind, StoredOutcome::Inserted);
    store->store(lapOf("Dora", 60.0, "d1", "00000000000099ff"));  // another level

    const auto board = store->board(level, 10);
    ASSERT_EQ(board.size(), 3u);
    EXPECT_EQ(board[0].name, "Anna");
    EXPECT_EQ(board[0].seconds, 78.0);
    EXPECT_EQ(board[1].name, "Bert");
    EXPECT_EQ(board[1].seconds, 79.25);
    EXPECT_EQ(board[2].name, "Cem");
    EXPECT_EQ(board[2].date, "2026-12-16T14:00:00Z");
    EXPECT_EQ(store->board(level, 2).size(), 2u);
    EXPECT_EQ(store->placeOf(level, 78.0), 1);
    EXPECT_EQ(store->placeOf(level, 80.0), 3);
    EXPECT_EQ(store->placeOf(level, 99.0), 4);
    EXPECT_EQ(store->board("0000000000000000", 10).size(), 0u);

    // The file comes back as stored, byte for byte.
    const auto file = store->lapFile(board[0].id);
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, lapOf("Anna", 78.0, "a2").file);
    EXPECT_FALSE(store->lapFile(987654));
}

TEST_P(BoardStoreTest, SameFileOnceAndNamesBoundToTheirKey)
{
    SKIP_WITHOUT_STORE(GetParam());
    ThrowawayStore throwaway(GetParam());
    auto store = throwaway.open();
    const auto first = store->store(lapOf("Anna", 80.0, "same"));
    ASSERT_EQ(first.kind, StoredOutcome::Inserted);

    // The same file again, even under another name: the lap stored before.
    const auto again = store->store(lapOf("Bert", 80.0, "same"));
    EXPECT_EQ(again.kind, StoredOutcome::AlreadyStored);
    EXPECT_EQ(again.id, first.id);
    ASSERT_TRUE(store->lapWithFile("same"));
    EXPECT_EQ(store->lapWithFile("same")->id, first.id);
    EXPECT_FALSE(store->lapWithFile("other"));

    // The same lap time on the level in another file is that lap too; on
    // another level it is a lap of its own.
    const auto sameTime = store->store(lapOf("Cem", 80.0, "changed after the lap"));
    EXPECT_EQ(sameTime.kind, StoredOutcome::AlreadyStored);
    EXPECT_EQ(sameTime.id, first.id);
    EXPECT_EQ(store->lapWithTime("00000000000012ab", 80.0)->id, first.id);
    EXPECT_FALSE(store->lapWithTime("00000000000012ab", 80.0000000001));
    EXPECT_EQ(store->checkPlayer("Cem", "hash-of-Cem"), PlayerCheck::Free) << "named by a lap not stored as his";
    EXPECT_EQ(store->checkPlayer("Bert", "hash-of-Bert"), PlayerCheck::Free) << "named by a file not stored as his";
    EXPECT_EQ(store->store(lapOf("Cem", 80.0, "elsewhere", "00000000000099ff")).kind, StoredOutcome::Inserted);

    NewLap thief = lapOf("Anna", 70.0, "thief");
    thief.keyHash = "another key";
    EXPECT_EQ(store->store(thief).kind, StoredOutcome::NameTaken);
    EXPECT_EQ(store->checkPlayer("Anna", "another key"), PlayerCheck::NameTaken);
    EXPECT_EQ(store->checkPlayer("Anna", "hash-of-Anna"), PlayerCheck::KeyMatches);
    EXPECT_EQ(store->checkPlayer("Zoe", "x"), PlayerCheck::Free);
    const auto board = store->board("00000000000012ab", 10);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].seconds, 80.0);
}

TEST_P(BoardStoreTest, ConcurrentWritersLoseNothingAndKeepOneOwnerPerName)
{
    SKIP_WITHOUT_STORE(GetParam());
    ThrowawayStore throwaway(GetParam());
    auto store = throwaway.open(8);
    // Eight threads, each storing laps under its own name and racing for a
    // shared one with its own key.
    std::vector<std::thread> threads;
    std::atomic<int> sharedNameWins{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i)
                store->store(lapOf("P" + std::to_string(t), 100.0 - i - t * 0.001, "d" + std::to_string(t * 100 + i)));
            NewLap contested = lapOf("Geteilt", 50.0 + t, "shared" + std::to_string(t));
            contested.keyHash = "key" + std::to_string(t);
            if (store->store(contested).kind == StoredOutcome::Inserted)
                ++sharedNameWins;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(sharedNameWins.load(), 1);
    const auto board = store->board("00000000000012ab", 100);
    ASSERT_EQ(board.size(), 9u);
    for (const auto& lap : board)
        if (lap.name != "Geteilt") {
            EXPECT_EQ(lap.seconds, 91.0 - (lap.name[1] - '0') * 0.001) << lap.name;
        }
    EXPECT_EQ(store->integrityCheck(), "ok");
}

TEST_P(BoardStoreTest, OneLapSentAtOnceThroughTwoStoresIsStoredOnce)
{
    SKIP_WITHOUT_STORE(GetParam());
    ThrowawayStore throwaway(GetParam());
    // Two stores with pools of their own, as two server processes on one database.
    auto first = throwaway.open(2);
    auto second = throwaway.open(2);
    const int rounds = 300;
    int doubled = 0;
    for (int round = 0; round < rounds; ++round) {
        // The same lap as two files under two names, stored at the same moment.
        const double seconds = 60.0 + round * 0.01;
        NewLap mine = lapOf("Anna", seconds, "anna-" + std::to_string(round));
        NewLap theirs = lapOf("Bert", seconds, "bert-" + std::to_string(round));
        std::atomic<int> ready{0};
        StoredOutcome outcomes[2];
        auto storeAtOnce = [&ready](BoardStore& store, const NewLap& lap, StoredOutcome& outcome) {
            ++ready;
            while (ready < 2) {
            }
            outcome = store.store(lap);
        };
        std::thread a(storeAtOnce, std::ref(*first), std::cref(mine), std::ref(outcomes[0]));
        std::thread b(storeAtOnce, std::ref(*second), std::cref(theirs), std::ref(outcomes[1]));
        a.join();
        b.join();
        const int inserted = (outcomes[0].kind == StoredOutcome::Inserted) + (outcomes[1].kind == StoredOutcome::Inserted);
        doubled += inserted == 2;
        ASSERT_GE(inserted, 1) << "round " << round;
        if (inserted == 1) {
            const StoredOutcome& winner = outcomes[0].kind == StoredOutcome::Inserted ? outcomes[0] : outcomes[1];
            const StoredOutcome& loser = outcomes[0].kind == StoredOutcome::Inserted ? outcomes[1] : outcomes[0];
            EXPECT_EQ(loser.kind, StoredOutcome::AlreadyStored) << "round " << round;
            EXPECT_EQ(loser.id, winner.id) << "round " << round;
            EXPECT_EQ(loser.owner, winner.owner) << "round " << round;
        }
    }
    EXPECT_EQ(doubled, 0) << "of " << rounds << " laps sent twice at once";
    std::unique_ptr<SqlConnection> direct;
    if (GetParam() == StoreKind::Sqlite)
        direct = std::make_unique<SqliteConnection>(throwaway.sqliteFile());
    else
        direct = std::make_unique<PostgresConnection>(throwaway.postgresDatabaseUrl(), adminPatience);
    EXPECT_EQ(asInteger(direct->query("SELECT count(*) FROM laps", {}).at(0).at(0)), rounds);
}

TEST_P(BoardStoreTest, ReopenedStoreKeepsItsLaps)
{
    SKIP_WITHOUT_STORE(GetParam());
    ThrowawayStore throwaway(GetParam());
    {
        auto store = throwaway.open();
        store->store(lapOf("Anna", 80.0, "a"));
    }
    auto reopened = throwaway.open();
    ASSERT_EQ(reopened->board("00000000000012ab", 10).size(), 1u);
    EXPECT_TRUE(reopened->answers());
}

TEST_P(BoardStoreTest, AStoreOfVersionOneGetsFoldedNamesAndKeepsItsPlayers)
{
    SKIP_WITHOUT_STORE(GetParam());
    ThrowawayStore throwaway(GetParam());
    {
        auto store = throwaway.open();
        ASSERT_EQ(store->store(lapOf("Anna", 80.0, "a")).kind, StoredOutcome::Inserted);
    }
    {
        // Back to version 1, as a server before the folded names left it.
        std::unique_ptr<SqlConnection> direct;
        if (GetParam() == StoreKind::Sqlite)
            direct = std::make_unique<SqliteConnection>(throwaway.sqliteFile());
        else
            direct = std::make_unique<PostgresConnection>(throwaway.postgresDatabaseUrl(), adminPatience);
        direct->execute("DROP INDEX players_by_folded");
        direct->execute("ALTER TABLE players DROP COLUMN folded");
        direct->execute("DROP INDEX laps_by_player");
        direct->execute("ALTER TABLE laps DROP COLUMN splits");
        direct->execute("ALTER TABLE laps DROP COLUMN trace");
        direct->execute("UPDATE schema_version SET version = 1");
    }
    auto upgraded = throwaway.open();
    EXPECT_EQ(upgraded->board("00000000000012ab", 10).size(), 1u);
    NewLap lookAlike = lapOf("\xd0\x90NNA", 70.0, "b");  // a Cyrillic A and capitals
    const StoredOutcome refused = upgraded->store(lookAlike);
    EXPECT_EQ(refused.kind, StoredOutcome::LookAlike);
    EXPECT_EQ(refused.owner, "Anna");
    std::string taken;
    EXPECT_EQ(upgraded->checkPlayer("anna", "x", &taken), PlayerCheck::LookAlike);
    EXPECT_EQ(taken, "Anna");
    EXPECT_EQ(upgraded->checkPlayer("Anna", "hash-of-Anna"), PlayerCheck::KeyMatches);
    EXPECT_EQ(upgraded->store(lapOf("Anna", 79.0, "c")).kind, StoredOutcome::Inserted);
}

TEST_P(BoardStoreTest, LapsKeepTheirSplitsAndTraceAndAStoreOfVersionTwoGetsThemFilledIn)
{
    SKIP_WITHOUT_STORE(GetParam());
    ThrowawayStore throwaway(GetParam());
    NewLap kept = lapOf("Anna", 80.0, "a");
    kept.gateSplits = {12.5, 0.1 + 0.2, 61.0};  // every bit of each
    kept.trace = {1, 2, 3, 250};
    int64_t before = 0;
    {
        auto store = throwaway.open();
        before = store->store(lapOf("Bert", 81.0, "b")).id;
        const int64_t id = store->store(kept).id;
        const auto lap = store->lap(id);
        ASSERT_TRUE(lap);
        EXPECT_EQ(lap->gateSplits, kept.gateSplits);
        EXPECT_EQ(lap->trace, kept.trace);
        EXPECT_EQ(store->board("00000000000012ab", 10)[0].gateSplits, kept.gateSplits);
    }
    {
        // Back to version 2, as a server before the traces left it.
        std::unique_ptr<SqlConnection> direct;
        if (GetParam() == StoreKind::Sqlite)
            direct = std::make_unique<SqliteConnection>(throwaway.sqliteFile());
        else
            direct = std::make_unique<PostgresConnection>(throwaway.postgresDatabaseUrl(), adminPatience);
        direct->execute("DROP INDEX laps_by_player");
        direct->execute("ALTER TABLE laps DROP COLUMN splits");
        direct->execute("ALTER TABLE laps DROP COLUMN trace");
        direct->execute("UPDATE schema_version SET version = 2");
    }
    auto upgraded = throwaway.open();
    EXPECT_EQ(upgraded->lapsWithoutTrace(0, 10).size(), 2u);
    EXPECT_EQ(upgraded->lapsWithoutTrace(before, 10).size(), 1u);
    ASSERT_EQ(upgraded->board("00000000000012ab", 10).size(), 2u);
    EXPECT_TRUE(upgraded->lap(before)->trace.empty());
    upgraded->setTrace(before, {1.0, 2.0}, {9, 9});
    EXPECT_EQ(upgraded->lap(before)->gateSplits, (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(upgraded->lapsWithoutTrace(0, 10).size(), 1u);
    EXPECT_EQ(upgraded->lapsOf("Anna", 10).size(), 1u);
}

TEST_P(BoardStoreTest, NewerOrForeignSchemaIsRefusedAndLeftAlone)
{
    SKIP_WITHOUT_STORE(GetParam());
    const struct {
        const char* statements;
        const char* message;
    } cases[] = {
        {"UPDATE schema_version SET version = 7", "Schema-Version 7, dieser Server kennt nur 3"},
        {"DROP TABLE laps; DROP TABLE players; DROP TABLE schema_version; CREATE TABLE fremd (x INTEGER)",
         "fremde Tabellen"},
    };
    for (const auto& c : cases) {
        ThrowawayStore throwaway(GetParam());
        {
            auto store = throwaway.open();  // made, then changed behind its back
        }
        std::unique_ptr<SqlConnection> direct;
        if (GetParam() == StoreKind::Sqlite)
            direct = std::make_unique<SqliteConnection>(throwaway.sqliteFile());
        else
            direct = std::make_unique<PostgresConnection>(throwaway.postgresDatabaseUrl());
        direct->execute(c.statements);
        try {
            throwaway.open();
            ADD_FAILURE() << "opened a store it must refuse: " << c.statements;
        } catch (const StoreError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("unver\xc3\xa4ndert gelassen"), std::string::npos);
        }
        // Nothing was changed by the refusal.
        const auto tables = direct->query(GetParam() == StoreKind::Sqlite
                                              ? "SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                                              : "SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'",
                                          {});
        EXPECT_EQ(asInteger(tables.at(0).at(0)), std::string(c.message) == "fremde Tabellen" ? 1 : 3);
    }
}

TEST(BoardStoreFailureTest, UnreachableStoresAreNamed)
{
    try {
        openPostgresBoard("postgresql://kr:geheim@127.0.0.1:1/bestenliste?connect_timeout=2", 1);
        ADD_FAILURE() << "no PostgreSQL listens on port 1";
    } catch (const StoreError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("nicht erreichbar"), std::string::npos) << message;
        EXPECT_NE(message.find("127.0.0.1:1/bestenliste"), std::string::npos) << message;
        EXPECT_EQ(message.find("geheim"), std::string::npos) << "the password must not be shown: " << message;
    }
    TempDir folder;
    folder.write("keine-datenbank.sqlite", std::string(4096, 'x'));
    EXPECT_THROW(openSqliteBoard((folder.path / "keine-datenbank.sqlite").string(), 1), StoreError);
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardStoreTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return storeKindName(info.param); });
