#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace service {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One prepared statement, reused across calls: values are only ever bound,
// never spliced into the SQL text.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, std::int64_t value);
    void Bind(int index, int value) { Bind(index, static_cast<std::int64_t>(value)); }
    void Bind(int index, bool value) { Bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    void Bind(int index, double value);
    void Bind(int index, std::string_view value);
    void Bind(int index, const std::string& value) { Bind(index, std::string_view(value)); }
    void Bind(int index, const char* value) { Bind(index, std::string_view(value)); }
    void Bind(int index, std::nullptr_t);
    void Bind(int index, std::span<const std::uint8_t> bytes);
    template <class T> void Bind(int index, const std::optional<T>& value)
    {
        if (value)
            Bind(index, *value);
        else
            Bind(index, nullptr);
    }

    // True while rows come; throws StoreError on failure.
    bool Step();
    void Reset();

    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;
    bool IsNull(int column) const;
    int Columns() const;

private:
    sqlite3* _db { nullptr };
    sqlite3_stmt* _statement { nullptr };
};

// Walks the rows of one statement use and resets the statement when done, so
// the cached statement is ready for the next caller.
class Cursor {
public:
    explicit Cursor(Statement& statement)
        : _statement(&statement)
    {
    }
    ~Cursor()
    {
        if (_statement)
            _statement->Reset();
    }
    Cursor(Cursor&& other) noexcept
        : _statement(other._statement)
    {
        other._statement = nullptr;
    }
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    Cursor& operator=(Cursor&&) = delete;

    bool Next() { return _statement->Step(); }
    std::int64_t Int(int column) const { return _statement->Int(column); }
    double Real(int column) const { return _statement->Real(column); }
    std::string Text(int column) const { return _statement->Text(column); }
    std::vector<std::uint8_t> Blob(int column) const { return _statement->Blob(column); }
    bool IsNull(int column) const { return _statement->IsNull(column); }
    int Columns() const { return _statement->Columns(); }
    std::optional<std::string> OptionalText(int column) const
    {
        return IsNull(column) ? std::nullopt : std::optional<std::string>(Text(column));
    }

private:
    Statement* _statement;
};

// One SQLite connection with its statement cache. Used by one thread at a time
// (the pool hands it out).
class SqliteConnection {
public:
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // For fixed schema text only (migrations, pragmas); never for values.
    void ExecuteScript(const char* sql);

    template <class... Args> Cursor Query(std::string_view sql, const Args&... args)
    {
        Statement& statement = Prepared(sql);
        statement.Reset();
        int index = 0;
        (statement.Bind(++index, args), ...);
        return Cursor(statement);
    }

    template <class... Args> void Execute(std::string_view sql, const Args&... args)
    {
        Cursor cursor = Query(sql, args...);
        while (cursor.Next()) { }
    }

    std::int64_t Changes() const;
    // A file connection does not break the way a server's does.
    bool Healthy() const { return true; }

private:
    Statement& Prepared(std::string_view sql);

    sqlite3* _db { nullptr };
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> _statements;
};

// BEGIN IMMEDIATE takes the write lock up front, so two writers never deadlock
// upgrading read locks; a read transaction only pins one snapshot for several
// queries. Rolls back unless committed.
class Transaction {
public:
    enum class Kind { Write, Read };
    explicit Transaction(SqliteConnection& connection, Kind kind = Kind::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    SqliteConnection& _connection;
    bool _done { false };
};

} // namespace service
