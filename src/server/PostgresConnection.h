#pragma once
#include <chrono>
#include <map>
#include <memory>
#include "server/SqlConnection.h"

struct pg_conn;

// A connection to PostgreSQL through libpq, statements prepared by name on
// first use. Values travel as text, record files as binary.
class PostgresConnection : public SqlConnection {
public:
    // url: "postgresql://…". Throws StoreError (without the password) when
    // the server cannot be reached or refuses the login. Connecting and each
    // statement get `patience` in all: a database that is reached but does not
    // answer (stopped, swapped out, its disk hung) costs a request no more,
    // and the connection is given up.
    explicit PostgresConnection(const std::string& url, std::chrono::milliseconds patience = defaultPatience);
    static constexpr std::chrono::milliseconds defaultPatience{1200};
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    SqlDialect dialect() const override { return SqlDialect::Postgres; }
    void execute(const std::string& sql) override;
    std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& parameters) override;
    bool usable() const override;
    std::string integrityCheck() override;

private:
    const std::string& statementName(const std::string& sql, size_t parameterCount);
    [[noreturn]] void fail(const std::string& what);
    // Waits for the socket until the deadline; gives the connection up when it passes.
    void waitForSocket(bool forWriting, std::chrono::steady_clock::time_point deadline);
    // Sends what libpq holds and collects the statement's result.
    struct ResultDeleter {
        void operator()(struct pg_result* result) const;
    };
    std::unique_ptr<struct pg_result, ResultDeleter> finish(const std::string& what);

    pg_conn* connection = nullptr;
    std::chrono::milliseconds patience;
    bool gaveUp = false;
    std::map<std::string, std::string> statementNames;  // text -> name on the server
};

// The URL with any password replaced, for messages and the console.
std::string withoutPassword(const std::string& url);
