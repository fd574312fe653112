#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "server/ConnectionPool.h"

// The schema this server writes. A store of a newer version is refused and
// left as it is; an older one would be upgraded here, step by step.
// Version 2 added the players' folded names (NameFolding), version 3 each
// lap's gate splits and its trace as the server drove it (LapTrace).
constexpr int64_t boardSchemaVersion = 3;

// A lap as the board shows it.
struct BoardLap {
    int64_t id = 0;
    std::string name;
    double seconds = 0.0;
    std::string date;  // ISO 8601, UTC
    std::vector<double> gateSplits;  // as the server drove them; empty for a lap stored before they were kept
};

// One stored lap with what its pages show.
struct LapDetail {
    int64_t id = 0;
    std::string level;
    std::string name;
    double seconds = 0.0;
    std::string date;
    std::vector<double> gateSplits;
    std::vector<uint8_t> trace;  // LapTrace's encoding; empty for a lap stored before traces were kept
};

// A lap of one player's history, with its level.
struct PlayerLap {
    std::string level;
    BoardLap lap;
};

// A verified lap to be stored, with the player it is stored under.
struct NewLap {
    std::string level;    // fingerprint, 16 hex digits
    std::string name;     // already checked
    std::string keyHash;  // SHA-256 of the player's key, hex
    int64_t lapNumber = 0;
    double seconds = 0.0;
    std::string fileDigest;  // SHA-256 of the file, hex: the same file is stored once
    std::vector<uint8_t> file;
    std::string date;
    std::vector<double> gateSplits;  // as the server drove them
    std::vector<uint8_t> trace;      // LapTrace's encoding of the driven lap
};

// LookAlike: the name is free, but another player's folds the same.
enum class PlayerCheck { Free, KeyMatches, NameTaken, LookAlike };

struct StoredOutcome {
    enum Kind { Inserted, AlreadyStored, NameTaken, LookAlike } kind = Inserted;
    int64_t id = 0;
    double seconds = 0.0;  // of the stored lap (the earlier one when AlreadyStored)
    std::string level;
    std::string owner;  // the name the lap is stored under; for LookAlike the other player's
};

// Players and their verified laps, on SQLite or PostgreSQL: same tables,
// same statements. Every method is safe from several threads at once, and
// every write is one transaction: what it returns has been committed.
class BoardStore {
public:
    // Opens the store, creating the schema in an empty one. Throws StoreError
    // with a German message for a store of a newer schema or a foreign one.
    BoardStore(ConnectionPool::Opener opener, size_t connections, std::string description);

    // lookAlike, when given, receives the other player's name for LookAlike.
    PlayerCheck checkPlayer(const std::string& name, const std::string& keyHash, std::string* lookAlike = nullptr);
    std::optional<StoredOutcome> lapWithFile(const std::string& fileDigest);
    // The lap of that exact time on the level, if one is stored: a lap time
    // to the last bit is the lap itself (a record file sent again with its
    // run changed after the lap, say a downloaded ghost under another name).
    std::optional<StoredOutcome> lapWithTime(const std::string& level, double seconds);
    // Stores the lap, creating the player at their first lap, in one
    // transaction; refuses it when the name belongs to another key or
    // looks like another player's (NameFolding), and
    // gives the lap stored before for the same file or the same lap time.
    // Stores on one level take turns (a lock per level in the transaction),
    // so that one lap sent twice at once, through one server or two on one
    // database, is stored once.
    StoredOutcome store(const NewLap& lap);

    // Each player's best lap on the level, fastest first (earlier on a tie).
    std::vector<BoardLap> board(const std::string& level, int limit);
    // 1 + the number of players whose best on the level is faster than seconds.
    int64_t placeOf(const std::string& level, double seconds);
    // The place on the level's board of the player who owns the lap: 1 +
    // the number of other players with a faster best, as the board ranks.
    int64_t placeOfOwner(const std::string& level, int64_t lapId);
    std::optional<std::vector<uint8_t>> lapFile(int64_t id);
    std::optional<LapDetail> lap(int64_t id);
    // Every lap stored under the name, by level and then in the order they
    // came in (at most limit, the latest kept): its history.
    std::vector<PlayerLap> lapsOf(const std::string& name, int limit);
    // For laps stored before traces were kept: the ids of those without one,
    // and the splits and trace once the server has driven them.
    std::vector<int64_t> lapsWithoutTrace(int64_t afterId, int limit);
    void setTrace(int64_t id, const std::vector<double>& gateSplits, const std::vector<uint8_t>& trace);
    // True when the store answers a query.
    bool answers();
    std::string integrityCheck();
    const std::string& description() const { return storeDescription; }

private:
    void openSchema();
    void upgradeFromVersion1(SqlConnection& connection);
    void upgradeFromVersion2(SqlConnection& connection);

    ConnectionPool pool;
    std::string storeDescription;
};

// Opens the SQLite file (WAL mode) or the PostgreSQL database the URL names.
std::unique_ptr<BoardStore> openSqliteBoard(const std::string& file, size_t connections);
std::unique_ptr<BoardStore> openPostgresBoard(const std::string& url, size_t connections);
