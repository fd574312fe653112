#include "server/BoardStore.h"
#include <cstdio>
#include <cstdlib>
#include "server/NameFolding.h"
#include "server/PostgresConnection.h"
#include "server/SqliteConnection.h"

namespace {
// The schema, version 3. Identities and byte columns are named differently;
// the rest is the same text.
std::vector<std::string> schemaStatements(SqlDialect dialect)
{
    const bool sqlite = dialect == SqlDialect::Sqlite;
    const std::string identity = sqlite ? "INTEGER PRIMARY KEY" : "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY";
    const std::string bytes = sqlite ? "BLOB" : "BYTEA";
    const std::string real = sqlite ? "REAL" : "DOUBLE PRECISION";
    return {
        "CREATE TABLE schema_version (version BIGINT NOT NULL)",
        "CREATE TABLE players (id " + identity + ", name TEXT NOT NULL UNIQUE, key_hash TEXT NOT NULL, "
            "created TEXT NOT NULL, folded TEXT NOT NULL DEFAULT '')",
        "CREATE INDEX players_by_folded ON players (folded)",
        "CREATE TABLE laps (id " + identity + ", level TEXT NOT NULL, player_id BIGINT NOT NULL REFERENCES players(id), "
            "lap_number BIGINT NOT NULL, seconds " + real + " NOT NULL, submitted TEXT NOT NULL, "
            "file_digest TEXT NOT NULL UNIQUE, file " + bytes + " NOT NULL, splits TEXT NOT NULL DEFAULT '', trace " + bytes + ")",
        "CREATE INDEX laps_by_player_time ON laps (level, player_id, seconds, id)",
        "CREATE INDEX laps_by_time ON laps (level, seconds, id)",
        "CREATE INDEX laps_by_player ON laps (player_id, level, id)",
        "INSERT INTO schema_version (version) VALUES (3)",
    };
}

// Gate splits as a column: each to the last bit, separated by spaces.
std::string splitsText(const std::vector<double>& splits)
{
    std::string text;
    for (double split : splits) {
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.17g", split);
        text += (text.empty() ? "" : " ") + std::string(figure);
    }
    return text;
}

std::vector<double> splitsFrom(const std::string& text)
{
    std::vector<double> splits;
    const char* at = text.c_str();
    while (*at) {
        char* end = nullptr;
        const double split = std::strtod(at, &end);
        if (end == at)
            break;
        splits.push_back(split);
        at = end;
    }
    return splits;
}

std::string beginWriting(SqlDialect dialect)
{
    // SQLite: take the write lock at once, so that two writers never both
    // read and then fail to upgrade.
    return dialect == SqlDialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN";
}

// Rolls back unless committed, whichever way the block is left.
class Transaction {
public:
    Transaction(SqlConnection& connection, const std::string& begin) : connection(connection)
    {
        connection.execute(begin);
    }
    ~Transaction()
    {
        if (!committed) {
            try {
                connection.execute("ROLLBACK");
            } catch (const StoreError&) {
                // The connection is broken; the database drops the transaction itself.
            }
        }
    }
    void commit()
    {
        connection.execute("COMMIT");
        committed = true;
    }

private:
    SqlConnection& connection;
    bool committed = false;
};

const char* const bestLapsQuery =
    "SELECT l.id, p.name, l.seconds, l.submitted, l.splits FROM laps l JOIN players p ON p.id = l.player_id "
    "WHERE l.level = $1 AND l.id = (SELECT b.id FROM laps b WHERE b.level = l.level AND b.player_id = l.player_id "
    "ORDER BY b.seconds, b.id LIMIT 1) ORDER BY l.seconds, l.id LIMIT $2";
}  // namespace

BoardStore::BoardStore(ConnectionPool::Opener opener, size_t connections, std::string description)
    : pool(std::move(opener), connections), storeDescription(std::move(description))
{
    openSchema();
}

void BoardStore::openSchema()
{
    auto connection = pool.borrow();
    const SqlDialect dialect = connection->dialect();
    Transaction transaction(*connection, beginWriting(dialect));
    if (dialect == SqlDialect::Postgres)  // several servers may start on one empty database at once
        connection->query("SELECT pg_advisory_xact_lock(7226323)", {});

    const std::string tablesQuery =
        dialect == SqlDialect::Sqlite
            ? "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"
            : "SELECT table_name::text FROM information_schema.tables WHERE table_schema = current_schema()";
    std::vector<std::string> tables;
    for (const SqlRow& row : connection->query(tablesQuery, {}))
        tables.push_back(asText(row.at(0)));

    if (tables.empty()) {
        for (const std::string& statement : schemaStatements(dialect))
            connection->execute(statement);
        transaction.commit();
        return;
    }
    bool versioned = false;
    for (const std::string& table : tables)
        versioned = versioned || table == "schema_version";
    if (!versioned)
        throw StoreError(storeDescription + " enth\xc3\xa4lt fremde Tabellen und keine Bestenliste: unver\xc3\xa4ndert gelassen");
    const auto rows = connection->query("SELECT max(version) FROM schema_version", {});
    const int64_t version = rows.empty() ? 0 : asInteger(rows[0].at(0));
    if (version > boardSchemaVersion)
        throw StoreError(storeDescription + " hat Schema-Version " + std::to_string(version) +
                         ", dieser Server kennt nur " + std::to_string(boardSchemaVersion) + ": unver\xc3\xa4ndert gelassen");
    if (version < 1)
        throw StoreError(storeDescription + " hat keine g\xc3\xbcltige Schema-Version: unver\xc3\xa4ndert gelassen");
    if (version == 1)
        upgradeFromVersion1(*connection);
    if (version <= 2)
        upgradeFromVersion2(*connection);
    transaction.commit();
}

void BoardStore::upgradeFromVersion1(SqlConnection& connection)
{
    // Names stored before look-alikes were told apart may fold alike already:
    // the index is not unique, and such players keep their names; new ones
    // are refused by the check in store().
    connection.execute("ALTER TABLE players ADD COLUMN folded TEXT NOT NULL DEFAULT ''");
    for (const SqlRow& row : connection.query("SELECT id, name FROM players", {}))
        connection.query("UPDATE players SET folded = $1 WHERE id = $2", {foldedName(asText(row.at(1))), asInteger(row.at(0))});
    connection.execute("CREATE INDEX players_by_folded ON players (folded)");
    connection.execute("UPDATE schema_version SET version = 2");
}

void BoardStore::upgradeFromVersion2(SqlConnection& connection)
{
    // Laps stored before keep no splits and no trace: their pages show the
    // time alone, and the server fills them in from their files at start
    // (Leaderboard::fillMissingTraces).
    const bool sqlite = connection.dialect() == SqlDialect::Sqlite;
    connection.execute("ALTER TABLE laps ADD COLUMN splits TEXT NOT NULL DEFAULT ''");
    connection.execute(std::string("ALTER TABLE laps ADD COLUMN trace ") + (sqlite ? "BLOB" : "BYTEA"));
    connection.execute("CREATE INDEX laps_by_player ON laps (player_id, level, id)");
    connection.execute("UPDATE schema_version SET version = 3");
}

namespace {
const char* const lookAlikeQuery = "SELECT name FROM players WHERE folded = $1 AND name <> $2 ORDER BY id LIMIT 1";
}

PlayerCheck BoardStore::checkPlayer(const std::string& name, const std::string& keyHash, std::string* lookAlike)
{
    auto connection = pool.borrow();
    const auto rows = connection->query("SELECT key_hash FROM players WHERE name = $1", {name});
    if (!rows.empty())
        return asText(rows[0].at(0)) == keyHash ? PlayerCheck::KeyMatches : PlayerCheck::NameTaken;
    const auto alike = connection->query(lookAlikeQuery, {foldedName(name), name});
    if (alike.empty())
        return PlayerCheck::Free;
    if (lookAlike)
        *lookAlike = asText(alike[0].at(0));
    return PlayerCheck::LookAlike;
}

namespace {
const char* const lapWithFileQuery =
    "SELECT l.id, l.seconds, l.level, p.name FROM laps l JOIN players p ON p.id = l.player_id WHERE l.file_digest = $1";
const char* const lapWithTimeQuery =
    "SELECT l.id, p.name FROM laps l JOIN players p ON p.id = l.player_id WHERE l.level = $1 AND l.seconds = $2 "
    "ORDER BY l.id LIMIT 1";

StoredOutcome earlierLap(const SqlRow& row)
{
    return {StoredOutcome::AlreadyStored, asInteger(row.at(0)), asReal(row.at(1)), asText(row.at(2)), asText(row.at(3))};
}

// The lock new players are made under; the schema's is 7226323.
constexpr int64_t newPlayersLockKey = 7226324;

// The level's fingerprint as the key of its lock (16 hex digits, checked before).
int64_t levelLockKey(const std::string& level)
{
    return int64_t(std::stoull(level, nullptr, 16));
}
}  // namespace

std::optional<StoredOutcome> BoardStore::lapWithFile(const std::string& fileDigest)
{
    auto connection = pool.borrow();
    const auto rows = connection->query(lapWithFileQuery, {fileDigest});
    if (rows.empty())
        return std::nullopt;
    return earlierLap(rows[0]);
}

std::optional<StoredOutcome> BoardStore::lapWithTime(const std::string& level, double seconds)
{
    auto connection = pool.borrow();
    const auto rows = connection->query(lapWithTimeQuery, {level, seconds});
    if (rows.empty())
        return std::nullopt;
    return StoredOutcome{StoredOutcome::AlreadyStored, asInteger(rows[0].at(0)), seconds, level, asText(rows[0].at(1))};
}

StoredOutcome BoardStore::store(const NewLap& lap)
{
    auto connection = pool.borrow();
    Transaction transaction(*connection, beginWriting(connection->dialect()));
    // SQLite's write lock serialises every store already. On PostgreSQL the
    // check for a lap of this time below and the insert are two statements:
    // without the level's lock, two transactions at once both find nothing
    // and both insert. With it, the second waits for the first's commit and
    // its check (a new snapshot per statement) sees the first one's lap.
    if (connection->dialect() == SqlDialect::Postgres)
        connection->query("SELECT pg_advisory_xact_lock($1)", {levelLockKey(lap.level)});
    // A new name: no other player's may fold alike. New players are made
    // one at a time on PostgreSQL (a lock of their own), so that two
    // look-alikes sent at once through two servers do not both get in.
    const std::string folded = foldedName(lap.name);
    if (connection->query("SELECT id FROM players WHERE name = $1", {lap.name}).empty()) {
        if (connection->dialect() == SqlDialect::Postgres)
            connection->query("SELECT pg_advisory_xact_lock($1)", {newPlayersLockKey});
        const auto alike = connection->query(lookAlikeQuery, {folded, lap.name});
        if (!alike.empty())
            return {StoredOutcome::LookAlike, 0, lap.seconds, lap.level, asText(alike[0].at(0))};
    }
    // A name taken by a lap committed meanwhile is seen here: the insert waits
    // for the other transaction and then does nothing.
    connection->query(
        "INSERT INTO players (name, key_hash, created, folded) VALUES ($1, $2, $3, $4) ON CONFLICT (name) DO NOTHING",
        {lap.name, lap.keyHash, lap.date, folded});
    const auto player = connection->query("SELECT id, key_hash FROM players WHERE name = $1", {lap.name});
    if (player.empty() || asText(player[0].at(1)) != lap.keyHash)
        return {StoredOutcome::NameTaken, 0, lap.seconds, lap.level, {}};
    const auto sameLap = connection->query(lapWithTimeQuery, {lap.level, lap.seconds});
    // A name is claimed with a lap stored under it: for a lap that is there
    // already, the new player row is rolled back with the rest.
    if (!sameLap.empty())
        return {StoredOutcome::AlreadyStored, asInteger(sameLap[0].at(0)), lap.seconds, lap.level, asText(sameLap[0].at(1))};

    const auto inserted = connection->query(
        "INSERT INTO laps (level, player_id, lap_number, seconds, submitted, file_digest, file, splits, trace) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) ON CONFLICT (file_digest) DO NOTHING RETURNING id",
        {lap.level, asInteger(player[0].at(0)), lap.lapNumber, lap.seconds, lap.date, lap.fileDigest, lap.file,
         splitsText(lap.gateSplits), lap.trace});
    if (inserted.empty()) {
        const auto earlier = connection->query(lapWithFileQuery, {lap.fileDigest});
        if (earlier.empty())
            throw StoreError("Runde weder gespeichert noch vorhanden");
        return earlierLap(earlier[0]);
    }
    const int64_t id = asInteger(inserted[0].at(0));
    transaction.commit();
    return {StoredOutcome::Inserted, id, lap.seconds, lap.level, lap.name};
}

std::vector<BoardLap> BoardStore::board(const std::string& level, int limit)
{
    auto connection = pool.borrow();
    std::vector<BoardLap> laps;
    for (const SqlRow& row : connection->query(bestLapsQuery, {level, int64_t(limit)}))
        laps.push_back({asInteger(row.at(0)), asText(row.at(1)), asReal(row.at(2)), asText(row.at(3)), splitsFrom(asText(row.at(4)))});
    return laps;
}

std::optional<LapDetail> BoardStore::lap(int64_t id)
{
    auto connection = pool.borrow();
    const auto rows = connection->query(
        "SELECT l.id, l.level, p.name, l.seconds, l.submitted, l.splits, l.trace FROM laps l "
        "JOIN players p ON p.id = l.player_id WHERE l.id = $1",
        {id});
    if (rows.empty())
        return std::nullopt;
    const SqlRow& row = rows[0];
    LapDetail lap{asInteger(row.at(0)), asText(row.at(1)), asText(row.at(2)), asReal(row.at(3)), asText(row.at(4)),
                  splitsFrom(asText(row.at(5))), {}};
    if (!std::holds_alternative<std::monostate>(row.at(6)))
        lap.trace = asBytes(row.at(6));
    return lap;
}

std::vector<PlayerLap> BoardStore::lapsOf(const std::string& name, int limit)
{
    auto connection = pool.borrow();
    std::vector<PlayerLap> laps;
    const auto rows = connection->query(
        "SELECT * FROM (SELECT l.level, l.id, l.seconds, l.submitted, l.splits FROM laps l JOIN players p ON p.id = l.player_id "
        "WHERE p.name = $1 ORDER BY l.id DESC LIMIT $2) latest ORDER BY level, id",
        {name, int64_t(limit)});
    for (const SqlRow& row : rows)
        laps.push_back({asText(row.at(0)), {asInteger(row.at(1)), name, asReal(row.at(2)), asText(row.at(3)),
                                            splitsFrom(asText(row.at(4)))}});
    return laps;
}

void BoardStore::setTrace(int64_t id, const std::vector<double>& gateSplits, const std::vector<uint8_t>& trace)
{
    auto connection = pool.borrow();
    connection->query("UPDATE laps SET splits = $1, trace = $2 WHERE id = $3", {splitsText(gateSplits), trace, id});
}

std::vector<int64_t> BoardStore::lapsWithoutTrace(int64_t afterId, int limit)
{
    auto connection = pool.borrow();
    std::vector<int64_t> ids;
    for (const SqlRow& row : connection->query("SELECT id FROM laps WHERE trace IS NULL AND id > $1 ORDER BY id LIMIT $2",
                                               {afterId, int64_t(limit)}))
        ids.push_back(asInteger(row.at(0)));
    return ids;
}

int64_t BoardStore::placeOf(const std::string& level, double seconds)
{
    auto connection = pool.borrow();
    const auto rows = connection->query(
        "SELECT count(*) FROM (SELECT player_id FROM laps WHERE level = $1 GROUP BY player_id "
        "HAVING min(seconds) < $2) faster",
        {level, seconds});
    return 1 + (rows.empty() ? 0 : asInteger(rows[0].at(0)));
}

int64_t BoardStore::placeOfOwner(const std::string& level, int64_t lapId)
{
    auto connection = pool.borrow();
    const auto rows = connection->query(
        "SELECT count(*) FROM (SELECT player_id FROM laps WHERE level = $1 GROUP BY player_id "
        "HAVING min(seconds) < (SELECT min(b.seconds) FROM laps b WHERE b.level = $2 AND "
        "b.player_id = (SELECT o.player_id FROM laps o WHERE o.id = $3))) faster",
        {level, level, lapId});
    return 1 + (rows.empty() ? 0 : asInteger(rows[0].at(0)));
}

std::optional<std::vector<uint8_t>> BoardStore::lapFile(int64_t id)
{
    auto connection = pool.borrow();
    const auto rows = connection->query("SELECT file FROM laps WHERE id = $1", {id});
    if (rows.empty())
        return std::nullopt;
    return asBytes(rows[0].at(0));
}

bool BoardStore::answers()
{
    try {
        auto connection = pool.borrow();
        return !connection->query("SELECT 1", {}).empty();
    } catch (const StoreError&) {
        return false;
    }
}

std::string BoardStore::integrityCheck()
{
    auto connection = pool.borrow();
    return connection->integrityCheck();
}

std::unique_ptr<BoardStore> openSqliteBoard(const std::string& file, size_t connections)
{
    return std::make_unique<BoardStore>([file] { return std::make_unique<SqliteConnection>(file); }, connections,
                                        "SQLite " + file);
}

std::unique_ptr<BoardStore> openPostgresBoard(const std::string& url, size_t connections)
{
    return std::make_unique<BoardStore>([url] { return std::make_unique<PostgresConnection>(url); }, connections,
                                        "PostgreSQL " + withoutPassword(url));
}
