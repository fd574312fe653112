#pragma once
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include "server/BoardStore.h"
#include "server/PostgresConnection.h"
#include "support/TempDir.h"

enum class StoreKind { Sqlite, Postgres };

// Creating and dropping a database copies and removes files: more than a
// request's patience on a busy machine.
constexpr std::chrono::seconds adminPatience{120};

inline const char* postgresUrl()
{
    const char* url = std::getenv("KR_TEST_POSTGRES_URL");
    return url && url[0] ? url : nullptr;
}

inline std::string storeKindName(StoreKind kind) { return kind == StoreKind::Sqlite ? "Sqlite" : "Postgres"; }

// A fresh, empty store of either kind: an SQLite file in a temporary folder,
// or a database of its own on the test's PostgreSQL, dropped again at the end.
// location() is what the server's --daten or --datenbank takes.
class ThrowawayStore {
public:
    explicit ThrowawayStore(StoreKind storeKind) : kind(storeKind)
    {
        if (kind == StoreKind::Postgres) {
            static std::atomic<int> counter{0};
            database = "kr_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
            PostgresConnection(postgresUrl(), adminPatience).execute("CREATE DATABASE " + database);
        }
    }
    ~ThrowawayStore()
    {
        if (kind == StoreKind::Postgres) {
            try {
                PostgresConnection(postgresUrl(), adminPatience).execute("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
            } catch (const StoreError&) {
            }
        }
    }
    ThrowawayStore(const ThrowawayStore&) = delete;
    ThrowawayStore& operator=(const ThrowawayStore&) = delete;

    std::string sqliteFile() const { return (folder.path / "bestenliste.sqlite").string(); }
    std::string postgresDatabaseUrl() const
    {
        std::string url = postgresUrl();
        return url.substr(0, url.rfind('/') + 1) + database;
    }
    std::unique_ptr<BoardStore> open(size_t connections = 4) const
    {
        return kind == StoreKind::Sqlite ? openSqliteBoard(sqliteFile(), connections)
                                         : openPostgresBoard(postgresDatabaseUrl(), connections);
    }
    // The server's option for this store.
    std::vector<std::string> serverOptions() const
    {
        if (kind == StoreKind::Sqlite)
            return {"--daten", folder.path.string()};
        return {"--datenbank", postgresDatabaseUrl()};
    }

    const StoreKind kind;
    TempDir folder;

private:
    std::string database;
};

// Skips a PostgreSQL case when no test server runs.
#define SKIP_WITHOUT_STORE(kind)                                                           \
    if ((kind) == StoreKind::Postgres && !postgresUrl())                                   \
    GTEST_SKIP() << "no PostgreSQL: run under scripts/with-postgres.sh"
