/*
 * Runs SQL on one PostgreSQL connection through libpq. Query and Execute collect their arguments
 * in a PgParameters, and Run prepares the statement on first use, sends the values beside it and
 * returns the result as a PgCursor, which owns it and starts before the first row. ExecuteScript
 * takes the plain path without parameters and also carries the BEGIN, COMMIT and ROLLBACK of
 * PgTransaction. A failed statement becomes a StoreError with the server's message.
 */
#include "service/store/PostgresConnection.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>

namespace service {

namespace {

// PQconnectdb yields null only when it cannot allocate, hence the fixed text. libpq ends its
// messages with a newline, which is trimmed so the text fits inside an exception message.
std::string ServerMessage(const PGconn* connection)
{
    std::string message = connection ? PQerrorMessage(connection) : "out of memory";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

} // namespace

bool IsPostgresUrl(std::string_view target)
{
    return target.starts_with("postgresql://") || target.starts_with("postgres://");
}

void PgParameters::Add(double value)
{
    // The shortest text that reads back as the same double.
    char buffer[32];
    // The longest shortest form of a double is 24 characters, as in -2.2250738585072014e-308, so
    // 32 bytes are enough.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    AddText(error == std::errc() ? std::string(buffer, end) : std::to_string(value));
}

void PgParameters::Add(std::nullptr_t)
{
    // Every Add must push to both vectors, because libpq reads values and formats by the same
    // index.
    _values.emplace_back(std::nullopt);
    _formats.push_back(0);
}

void PgParameters::Add(std::span<const std::uint8_t> bytes)
{
    // Format 1 marks binary: libpq then goes by the length, so zero bytes inside the data survive.
    _values.emplace_back(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    _formats.push_back(1);
}

void PgParameters::AddText(std::string text)
{
    _values.emplace_back(std::move(text));
    _formats.push_back(0);
}

// A null pointer stands for SQL NULL, while an empty string still gives a valid pointer, so the
// two stay distinct. The pointers lead into this object, which must outlive them unchanged.
std::vector<const char*> PgParameters::Values() const
{
    std::vector<const char*> values;
    for (const auto& value : _values)
        values.push_back(value ? value->c_str() : nullptr);
    return values;
}

std::vector<int> PgParameters::Lengths() const
{
    std::vector<int> lengths;
    for (const auto& value : _values)
        lengths.push_back(value ? static_cast<int>(value->size()) : 0);
    return lengths;
}

PgCursor::PgCursor(pg_result* result)
    : _result(result)
    , _rows(result ? PQntuples(result) : 0)
{
}

PgCursor::~PgCursor()
{
    PQclear(_result);
}

// The emptied source has no rows and a null result, which PQclear ignores, so the result is freed
// once.
PgCursor::PgCursor(PgCursor&& other) noexcept
    : _result(other._result)
    , _rows(other._rows)
    , _row(other._row)
{
    other._result = nullptr;
    other._rows = 0;
}

// NULL reads as 0, so callers that must tell the two apart ask IsNull first. Next must have
// returned true before any column is read.
std::int64_t PgCursor::Int(int column) const
{
    if (IsNull(column))
        return 0;
    const char* text = PQgetvalue(_result, _row, column);
    // Booleans come as "t"/"f"; everything else numeric as digits.
    if (text[0] == 't')
        return 1;
    if (text[0] == 'f')
        return 0;
    std::int64_t value = 0;
    std::from_chars(text, text + PQgetlength(_result, _row, column), value);
    return value;
}

double PgCursor::Real(int column) const
{
    if (IsNull(column))
        return 0.0;
    return std::strtod(PQgetvalue(_result, _row, column), nullptr);
}

std::string PgCursor::Text(int column) const
{
    if (IsNull(column))
        return {};
    return std::string(
        PQgetvalue(_result, _row, column), static_cast<std::size_t>(PQgetlength(_result, _row, column)));
}

std::vector<std::uint8_t> PgCursor::Blob(int column) const
{
    if (IsNull(column))
        return {};
    std::size_t size = 0;
    // The server sends bytea as escaped text. The decoded buffer belongs to libpq's allocator, so
    // it is copied and then released with PQfreemem.
    unsigned char* bytes
        = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(_result, _row, column)), &size);
    if (!bytes)
        throw StoreError("cannot decode a bytea value");
    std::vector<std::uint8_t> blob(bytes, bytes + size);
    PQfreemem(bytes);
    return blob;
}

bool PgCursor::IsNull(int column) const
{
    return PQgetisnull(_result, _row, column) != 0;
}

int PgCursor::Columns() const
{
    return _result ? PQnfields(_result) : 0;
}

std::int64_t PgCursor::Affected() const
{
    // PQcmdTuples gives the count as text, "3" for three updated rows, and an empty string for
    // commands without a count, which leaves value at 0.
    const char* count = _result ? PQcmdTuples(_result) : "";
    std::int64_t value = 0;
    std::from_chars(count, count + std::char_traits<char>::length(count), value);
    return value;
}

PostgresConnection::PostgresConnection(const std::string& url)
    : _connection(PQconnectdb(url.c_str()))
{
    if (PQstatus(_connection) != CONNECTION_OK) {
        // The message is copied before PQfinish frees the connection that holds it. The destructor
        // does not run when a constructor throws, so the connection is closed here.
        const std::string message = ServerMessage(_connection);
        PQfinish(_connection);
        _connection = nullptr;
        // The URL may carry a password: name the failure, not the URL.
        throw StoreError("cannot connect to the PostgreSQL server: " + message);
    }
    // Notices (for instance "relation already exists, skipping") are not errors.
    PQsetNoticeProcessor(
        _connection, [](void*, const char*) {}, nullptr);
    ExecuteScript("SET client_min_messages = warning; SET TIME ZONE 'UTC'");
}

PostgresConnection::~PostgresConnection()
{
    PQfinish(_connection);
}

bool PostgresConnection::Healthy() const
{
    return _connection && PQstatus(_connection) == CONNECTION_OK;
}

void PostgresConnection::ExecuteScript(const char* sql)
{
    // PQexec accepts several statements separated by semicolons. The cursor takes the result at
    // once, so it is also freed when the check below throws.
    PgCursor result(PQexec(_connection, sql));
    const auto status = PQresultStatus(result._result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw StoreError("database script failed: " + ServerMessage(_connection));
}

PgCursor PostgresConnection::Run(std::string_view sql, const PgParameters& parameters)
{
    // Statements are cached by their full SQL text for the life of the connection, so the text
    // should be constant and the varying parts passed as parameters. The first is named q1, the
    // next q2; entries are never removed, so names stay unique.
    auto found = _prepared.find(sql);
    if (found == _prepared.end()) {
        const std::string name = "q" + std::to_string(_prepared.size() + 1);
        const std::string text(sql);
        // No parameter types are given, so the server infers them from the SQL; this is how
        // numbers sent as text reach integer columns.
        PgCursor prepared(PQprepare(_connection, name.c_str(), text.c_str(), 0, nullptr));
        if (PQresultStatus(prepared._result) != PGRES_COMMAND_OK)
            throw StoreError("cannot prepare statement: " + ServerMessage(_connection));
        found = _prepared.emplace(text, name).first;
    }
    const auto values = parameters.Values();
    const auto lengths = parameters.Lengths();
    PgCursor result(PQexecPrepared(_connection, found->second.c_str(), parameters.Count(), values.data(),
        lengths.data(), parameters.Formats(), 0));
    const auto status = PQresultStatus(result._result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw StoreError("statement failed: " + ServerMessage(_connection));
    return result;
}

PgTransaction::PgTransaction(PostgresConnection& connection)
    : _connection(connection)
{
    _connection.ExecuteScript("BEGIN");
}

// Sends no BEGIN, so the caller must already have opened the transaction on this connection.
PgTransaction::PgTransaction(PostgresConnection& connection, BegunTag)
    : _connection(connection)
{
}

PgTransaction::~PgTransaction()
{
    if (_done)
        return;
    // This may run while another exception unwinds the stack, where a second one escaping would
    // end the process.
    try {
        _connection.ExecuteScript("ROLLBACK");
    } catch (const StoreError&) {
        // A broken connection is dropped by the pool; the server rolled back already.
    }
}

void PgTransaction::Commit()
{
    _connection.ExecuteScript("COMMIT");
    // Set only after COMMIT succeeded; if it throws, the destructor still attempts a rollback.
    _done = true;
}

} // namespace service
