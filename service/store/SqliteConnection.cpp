/*
 * Wraps the SQLite C API: opens a connection, prepares and caches statements, binds values, steps
 * through rows and runs transactions. A query looks its SQL text up in the connection's cache,
 * resets and binds the statement found there, and then steps it. Failures to open, prepare, bind,
 * step or run a script become StoreError.
 */
#include "service/store/SqliteConnection.h"

#include <sqlite3.h>

namespace service {

namespace {

// Writers queue behind each other under the worker pool; a few seconds of
// patience beats failing a request.
constexpr int busyTimeoutMilliseconds = 5000;

// The message belongs to the latest call on this connection, so call this directly after the
// failure. A null handle means SQLite could not allocate one.
[[noreturn]] void Fail(sqlite3* db, std::string_view what)
{
    throw StoreError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

} // namespace

Statement::Statement(sqlite3* db, std::string_view sql)
    : _db(db)
{
    // The persistent flag tells SQLite that the statement will be kept for long. Just the first
    // statement in the text is compiled, so scripts belong in ExecuteScript.
    if (sqlite3_prepare_v3(
            db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &_statement, nullptr)
        != SQLITE_OK)
        Fail(db, "cannot prepare statement");
}

Statement::~Statement()
{
    sqlite3_finalize(_statement);
}

void Statement::Bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(_statement, index, value) != SQLITE_OK)
        Fail(_db, "cannot bind value");
}

void Statement::Bind(int index, double value)
{
    if (sqlite3_bind_double(_statement, index, value) != SQLITE_OK)
        Fail(_db, "cannot bind value");
}

void Statement::Bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, because the caller's argument may be gone
    // before the first step. Parameter indexes start at 1, while column indexes start at 0.
    if (sqlite3_bind_text64(_statement, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8)
        != SQLITE_OK)
        Fail(_db, "cannot bind value");
}

void Statement::Bind(int index, std::nullptr_t)
{
    if (sqlite3_bind_null(_statement, index) != SQLITE_OK)
        Fail(_db, "cannot bind value");
}

void Statement::Bind(int index, std::span<const std::uint8_t> bytes)
{
    // An empty blob with a null pointer would bind NULL, which a NOT NULL column refuses.
    static const std::uint8_t none = 0;
    if (sqlite3_bind_blob64(_statement, index, bytes.empty() ? &none : bytes.data(), bytes.size(), SQLITE_TRANSIENT)
        != SQLITE_OK)
        Fail(_db, "cannot bind value");
}

bool Statement::Step()
{
    // A lock held by another connection is waited for up to the busy timeout, and then ends up as
    // a StoreError.
    const int result = sqlite3_step(_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    Fail(_db, "statement failed");
}

void Statement::Reset()
{
    // The result repeats the error of the last step, which Step has already thrown, so it is
    // ignored. Clearing the bindings keeps old values out of the next use.
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
}

std::int64_t Statement::Int(int column) const
{
    return sqlite3_column_int64(_statement, column);
}

double Statement::Real(int column) const
{
    return sqlite3_column_double(_statement, column);
}

std::string Statement::Text(int column) const
{
    // NULL becomes an empty string; use IsNull to tell them apart. The text is fetched before its
    // size, as the conversion to UTF-8 can change the byte count.
    const auto* text = sqlite3_column_text(_statement, column);
    if (!text)
        return {};
    return std::string(reinterpret_cast<const char*>(text),
        static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)));
}

std::vector<std::uint8_t> Statement::Blob(int column) const
{
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(_statement, column));
    return bytes ? std::vector<std::uint8_t>(bytes, bytes + sqlite3_column_bytes(_statement, column))
                 : std::vector<std::uint8_t> {};
}

bool Statement::IsNull(int column) const
{
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

int Statement::Columns() const
{
    return sqlite3_column_count(_statement);
}

SqliteConnection::SqliteConnection(const std::string& path)
{
    // SQLite's own locking is off, so two threads must not use one connection at once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        // SQLite may return a handle even on failure; copy its message first, then close it.
        const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw StoreError("cannot open database " + path + ": " + message);
    }
    sqlite3_busy_timeout(_db, busyTimeoutMilliseconds);
    // Foreign key enforcement is a per-connection setting, so it has to be repeated on each open.
    ExecuteScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

SqliteConnection::~SqliteConnection()
{
    // Statements must be finalized before the close, which SQLite refuses while some remain. Left
    // to member destruction, they would go after it.
    _statements.clear();
    sqlite3_close(_db);
}

void SqliteConnection::ExecuteScript(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError("database script failed: " + message);
    }
}

std::int64_t SqliteConnection::Changes() const
{
    return sqlite3_changes64(_db);
}

Statement& SqliteConnection::Prepared(std::string_view sql)
{
    // The same text gives the same Statement, so two cursors open at once on one connection must
    // not share their SQL: the second query would reset the first.
    auto found = _statements.find(sql);
    if (found == _statements.end())
        found = _statements.emplace(std::string(sql), std::make_unique<Statement>(_db, sql)).first;
    return *found->second;
}

Transaction::Transaction(SqliteConnection& connection, Kind kind)
    : _connection(connection)
{
    _connection.ExecuteScript(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction()
{
    if (_done)
        return;
    try {
        _connection.ExecuteScript("ROLLBACK");
    } catch (const StoreError&) {
        // Nothing more can be done: the connection reports the failure on its next use.
    }
}

void Transaction::Commit()
{
    // The flag is set after the commit succeeds, so a failed commit is still rolled back by the
    // destructor.
    _connection.ExecuteScript("COMMIT");
    _done = true;
}

} // namespace service
