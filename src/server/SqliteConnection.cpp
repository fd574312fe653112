#include "server/SqliteConnection.h"
#include <sqlite3.h>

SqliteConnection::SqliteConnection(const std::string& filePath) : path(filePath)
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &database, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed; it
        // is null when memory ran out. The reason is copied first because its text belongs to the
        // handle.
        const std::string reason = database ? sqlite3_errmsg(database) : "kein Speicher";
        sqlite3_close(database);
        database = nullptr;
        throw StoreError("Datenbank " + path + " l\xc3\xa4sst sich nicht \xc3\xb6" "ffnen: " + reason);
    }
    // Another connection holding the write lock makes this one wait, not fail;
    // not for long, so that a request is answered (503) within 2 s.
    sqlite3_busy_timeout(database, 1500);
    try {
        execute("PRAGMA journal_mode=WAL");
        // synchronous and foreign_keys apply to the connection, not to the file, so each new
        // connection sets them again.
        execute("PRAGMA synchronous=FULL");
        execute("PRAGMA foreign_keys=ON");
    } catch (...) {
        // A file that is no database opens but refuses these; no destructor runs for
        // a half-made connection, so its handle is closed here.
        sqlite3_close(database);
        database = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection()
{
    // Statements go first: sqlite3_close refuses with SQLITE_BUSY while one is left, and the
    // handle would stay open.
    for (auto& [text, statement] : statements)
        sqlite3_finalize(statement);
    sqlite3_close(database);
}

// Reads the latest error from the handle, so it has to be called before any other SQLite call on
// this connection.
void SqliteConnection::fail(const std::string& what) const
{
    throw StoreError("Datenbank " + path + ": " + what + ": " + sqlite3_errmsg(database));
}

void SqliteConnection::execute(const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string reason = message ? message : "unbekannter Fehler";
        sqlite3_free(message);
        throw StoreError("Datenbank " + path + ": " + reason);
    }
}

// Keeps one statement per exact SQL text, so the map grows with the number of different texts. A
// refused text throws before it is stored and is prepared anew next time.
sqlite3_stmt* SqliteConnection::prepared(const std::string& sql)
{
    auto found = statements.find(sql);
    if (found != statements.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(database, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK)
        fail("Anweisung abgelehnt");
    statements.emplace(sql, statement);
    return statement;
}

namespace {
// Resets the statement whichever way the query leaves, so that it holds no
// read snapshot open between requests.
struct StatementReset {
    sqlite3_stmt* statement;
    ~StatementReset()
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};
}  // namespace

std::vector<SqlRow> SqliteConnection::query(const std::string& sql, const std::vector<SqlValue>& parameters)
{
    sqlite3_stmt* statement = prepared(sql);
    StatementReset reset{statement};
    for (size_t i = 0; i < parameters.size(); ++i) {
        // SQLite counts parameters from 1 and numbers names such as $1 by first appearance, not by
        // their digits: in a text with $2 before $1, parameters[0] would land in $2.
        const int index = int(i) + 1;
        const SqlValue& value = parameters[i];
        int result = SQLITE_OK;
        if (auto v = std::get_if<int64_t>(&value))
            result = sqlite3_bind_int64(statement, index, *v);
        else if (auto v = std::get_if<double>(&value))
            result = sqlite3_bind_double(statement, index, *v);
        else if (auto v = std::get_if<std::string>(&value))
            result = sqlite3_bind_text(statement, index, v->data(), int(v->size()), SQLITE_TRANSIENT);
        else if (auto v = std::get_if<std::vector<uint8_t>>(&value))
            result = sqlite3_bind_blob(statement, index, v->data(), int(v->size()), SQLITE_TRANSIENT);
        else
            result = sqlite3_bind_null(statement, index);
        if (result != SQLITE_OK)
            fail("Wert nicht gebunden");
    }
    std::vector<SqlRow> rows;
    for (;;) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            fail("Anweisung gescheitert");
        SqlRow row;
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER: row.emplace_back(int64_t(sqlite3_column_int64(statement, c))); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(statement, c)); break;
            case SQLITE_TEXT: {
                // The text is fetched before its length, because the fetch may convert the value
                // and change the byte count. Passing the length keeps embedded zero bytes.
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.emplace_back(std::string(text, size_t(sqlite3_column_bytes(statement, c))));
                break;
            }
            case SQLITE_BLOB: {
                auto bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, c));
                row.emplace_back(std::vector<uint8_t>(bytes, bytes + sqlite3_column_bytes(statement, c)));
                break;
            }
            default: row.emplace_back(std::monostate{}); break;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string SqliteConnection::integrityCheck()
{
    std::string findings;
    // An intact database gives the single row "ok"; otherwise the findings come as rows and are
    // joined as "a; b". This goes through query because execute drops rows.
    for (const SqlRow& row : query("PRAGMA integrity_check", {}))
        findings += (findings.empty() ? "" : "; ") + asText(row.at(0));
    return findings;
}
