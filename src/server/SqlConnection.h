#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// One value going into or coming out of a statement.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string, std::vector<uint8_t>>;
using SqlRow = std::vector<SqlValue>;

// A store that does not answer or refuses a statement; the message is German.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The two databases differ in a few words of their schema and in how a
// writing transaction begins; everything else is shared text.
enum class SqlDialect { Sqlite, Postgres };

// One open connection. Statements take their values only as parameters
// ($1, $2, ... each used once, in order), never spliced into the text; each
// text is prepared once per connection and kept.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual SqlDialect dialect() const = 0;
    // Runs statements without parameters (schema, BEGIN, COMMIT).
    virtual void execute(const std::string& sql) = 0;
    virtual std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& parameters) = 0;
    // False once the connection is broken and should be replaced.
    virtual bool usable() const = 0;
    // The database's own check of its files or tables: "ok" or its findings.
    virtual std::string integrityCheck() = 0;
};

int64_t asInteger(const SqlValue& value);
double asReal(const SqlValue& value);
std::string asText(const SqlValue& value);
std::vector<uint8_t> asBytes(const SqlValue& value);
