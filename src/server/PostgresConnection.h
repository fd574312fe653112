#pragma once
#include <map>
#include "server/SqlConnection.h"

struct pg_conn;

// A connection to PostgreSQL through libpq, statements prepared by name on
// first use. Values travel as text, record files as binary.
class PostgresConnection : public SqlConnection {
public:
    // url: "postgresql://…". Throws StoreError (without the password) when
    // the server cannot be reached or refuses the login.
    explicit PostgresConnection(const std::string& url);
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

    pg_conn* connection = nullptr;
    std::map<std::string, std::string> statementNames;  // text -> name on the server
};

// The URL with any password replaced, for messages and the console.
std::string withoutPassword(const std::string& url);
