#include "server/PostgresConnection.h"
#include <libpq-fe.h>
#include <poll.h>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {
// Column types by their fixed OIDs in pg_type.
constexpr Oid int2Type = 21, int4Type = 23, int8Type = 20, float8Type = 701, float4Type = 700, byteaType = 17;

using Clock = std::chrono::steady_clock;

std::string trimmed(const char* message)
{
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}
}  // namespace

std::string withoutPassword(const std::string& url)
{
    // postgresql://user:password@host/...: the password sits between the first
    // ':' after the scheme and the '@'.
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t at = url.find('@', start);
    if (at == std::string::npos)
        return url;
    const size_t colon = url.find(':', start);
    if (colon == std::string::npos || colon > at)
        return url;
    return url.substr(0, colon + 1) + "***" + url.substr(at);
}

void PostgresConnection::ResultDeleter::operator()(PGresult* result) const { PQclear(result); }

PostgresConnection::PostgresConnection(const std::string& url, std::chrono::milliseconds statementPatience)
    : patience(statementPatience)
{
    const auto unreachable = [&](const std::string& reason) {
        PQfinish(connection);
        connection = nullptr;
        return StoreError("Datenbank " + withoutPassword(url) + " nicht erreichbar: " + reason);
    };
    // Connected without blocking, so that the deadline holds for a server
    // that accepts the connection and then says nothing.
    connection = PQconnectStart(url.c_str());
    if (!connection)
        throw unreachable("kein Speicher");
    if (PQstatus(connection) == CONNECTION_BAD)
        throw unreachable(trimmed(PQerrorMessage(connection)));
    const auto deadline = Clock::now() + patience;
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (polling != PGRES_POLLING_OK) {
        if (polling == PGRES_POLLING_FAILED)
            throw unreachable(trimmed(PQerrorMessage(connection)));
        try {
            waitForSocket(polling == PGRES_POLLING_WRITING, deadline);
        } catch (const StoreError&) {
            throw unreachable("keine Antwort");
        }
        polling = PQconnectPoll(connection);
    }
    PQsetnonblocking(connection, 1);
    // Quiet notices (CREATE TABLE IF NOT EXISTS ...) stay off the console.
    PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
    // The database's own limit for a statement that waits on a lock or runs
    // long: it ends it and the connection stays usable.
    try {
        execute("SET statement_timeout = " + std::to_string(patience.count()));
    } catch (const StoreError&) {
        throw unreachable("keine Antwort");
    }
}

PostgresConnection::~PostgresConnection() { PQfinish(connection); }

bool PostgresConnection::usable() const { return connection && !gaveUp && PQstatus(connection) == CONNECTION_OK; }

void PostgresConnection::fail(const std::string& what)
{
    throw StoreError("Datenbank: " + what + ": " + trimmed(PQerrorMessage(connection)));
}

void PostgresConnection::waitForSocket(bool forWriting, Clock::time_point deadline)
{
    pollfd watched{PQsocket(connection), short(forWriting ? POLLOUT : POLLIN), 0};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || watched.fd < 0)
            break;
        const int ready = poll(&watched, 1, int(left));
        if (ready > 0)
            return;
        if (ready < 0 && errno != EINTR)
            break;
    }
    gaveUp = true;
    throw StoreError("Datenbank antwortet nicht");
}

std::unique_ptr<PGresult, PostgresConnection::ResultDeleter> PostgresConnection::finish(const std::string& what)
{
    const auto deadline = Clock::now() + patience;
    for (;;) {
        const int flushed = PQflush(connection);
        if (flushed == 0)
            break;
        if (flushed < 0)
            fail(what);
        waitForSocket(true, deadline);
        if (!PQconsumeInput(connection))
            fail(what);
    }
    while (PQisBusy(connection)) {
        waitForSocket(false, deadline);
        if (!PQconsumeInput(connection))
            fail(what);
    }
    // Every result of the statement is taken, so that the next one starts clean;
    // a failed one is the answer.
    std::unique_ptr<PGresult, ResultDeleter> answer;
    while (PGresult* next = PQgetResult(connection)) {
        std::unique_ptr<PGresult, ResultDeleter> result(next);
        const auto status = PQresultStatus(result.get());
        const bool failed = status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
        if (!answer || failed)
            answer = std::move(result);
        while (PQisBusy(connection)) {
            waitForSocket(false, deadline);
            if (!PQconsumeInput(connection))
                fail(what);
        }
    }
    if (!answer)
        fail(what);
    const auto status = PQresultStatus(answer.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw StoreError("Datenbank: " + what + ": " + trimmed(PQresultErrorMessage(answer.get())));
    return answer;
}

void PostgresConnection::execute(const std::string& sql)
{
    if (!PQsendQuery(connection, sql.c_str()))
        fail("Anweisung gescheitert");
    finish("Anweisung gescheitert");
}

const std::string& PostgresConnection::statementName(const std::string& sql, size_t parameterCount)
{
    auto found = statementNames.find(sql);
    if (found != statementNames.end())
        return found->second;
    const std::string name = "s" + std::to_string(statementNames.size());
    if (!PQsendPrepare(connection, name.c_str(), sql.c_str(), int(parameterCount), nullptr))
        fail("Anweisung abgelehnt");
    finish("Anweisung abgelehnt");
    return statementNames.emplace(sql, name).first->second;
}

std::vector<SqlRow> PostgresConnection::query(const std::string& sql, const std::vector<SqlValue>& parameters)
{
    const std::string& name = statementName(sql, parameters.size());
    std::vector<std::string> texts(parameters.size());
    std::vector<const char*> values(parameters.size(), nullptr);
    std::vector<int> lengths(parameters.size(), 0);
    std::vector<int> formats(parameters.size(), 0);
    for (size_t i = 0; i < parameters.size(); ++i) {
        const SqlValue& value = parameters[i];
        if (auto v = std::get_if<int64_t>(&value))
            texts[i] = std::to_string(*v);
        else if (auto v = std::get_if<double>(&value)) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.17g", *v);
            texts[i] = buffer;
        } else if (auto v = std::get_if<std::string>(&value))
            texts[i] = *v;
        else if (auto v = std::get_if<std::vector<uint8_t>>(&value)) {
            values[i] = reinterpret_cast<const char*>(v->data());
            lengths[i] = int(v->size());
            formats[i] = 1;
            continue;
        } else
            continue;  // NULL
        values[i] = texts[i].c_str();
        lengths[i] = int(texts[i].size());
    }
    if (!PQsendQueryPrepared(connection, name.c_str(), int(parameters.size()), values.data(), lengths.data(),
                             formats.data(), 0))
        fail("Anweisung gescheitert");
    const auto result = finish("Anweisung gescheitert");

    std::vector<SqlRow> rows;
    const int rowCount = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    for (int r = 0; r < rowCount; ++r) {
        SqlRow row;
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result.get(), r, c)) {
                row.emplace_back(std::monostate{});
                continue;
            }
            const char* text = PQgetvalue(result.get(), r, c);
            switch (PQftype(result.get(), c)) {
            case int2Type:
            case int4Type:
            case int8Type: row.emplace_back(int64_t(std::strtoll(text, nullptr, 10))); break;
            case float4Type:
            case float8Type: row.emplace_back(std::strtod(text, nullptr)); break;
            case byteaType: {
                size_t length = 0;
                unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
                if (!bytes)
                    fail("Daten nicht lesbar");
                row.emplace_back(std::vector<uint8_t>(bytes, bytes + length));
                PQfreemem(bytes);
                break;
            }
            default: row.emplace_back(std::string(text, size_t(PQgetlength(result.get(), r, c)))); break;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string PostgresConnection::integrityCheck()
{
    // PostgreSQL checks its pages itself; what is left to look at is that
    // every lap's player exists and every index is valid.
    auto orphans = query("SELECT count(*) FROM laps l LEFT JOIN players p ON p.id = l.player_id WHERE p.id IS NULL", {});
    auto invalid = query("SELECT count(*) FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid "
                         "WHERE c.relname IN ('laps', 'players') AND NOT i.indisvalid",
                         {});
    const int64_t orphanCount = asInteger(orphans.at(0).at(0));
    const int64_t invalidCount = asInteger(invalid.at(0).at(0));
    if (orphanCount == 0 && invalidCount == 0)
        return "ok";
    return std::to_string(orphanCount) + " Runden ohne Spieler, " + std::to_string(invalidCount) +
           " ung\xc3\xbcltige Indizes";
}
