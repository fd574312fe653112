#pragma once
#include <map>
#include <memory>
#include "server/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

// A connection to an SQLite file in WAL mode: readers never wait for the
// writer, and a commit is on the disk (synchronous FULL) before it returns,
// so a lap answered as stored survives a killed process and a power cut.
class SqliteConnection : public SqlConnection {
public:
    // Throws StoreError naming the file when it cannot be opened.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqlDialect dialect() const override { return SqlDialect::Sqlite; }
    void execute(const std::string& sql) override;
    std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& parameters) override;
    bool usable() const override { return database != nullptr; }
    std::string integrityCheck() override;

private:
    sqlite3_stmt* prepared(const std::string& sql);
    [[noreturn]] void fail(const std::string& what) const;

    sqlite3* database = nullptr;
    std::string path;
    std::map<std::string, sqlite3_stmt*> statements;  // finalised with the connection
};
