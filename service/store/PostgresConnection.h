#pragma once

#include "service/store/SqliteConnection.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace service {

// One statement's parameters as libpq takes them: text, or bytes sent in
// binary form. Values are only ever sent as parameters, never spliced into
// the SQL text.
class PgParameters {
public:
    void Add(std::int64_t value) { AddText(std::to_string(value)); }
    void Add(int value) { Add(static_cast<std::int64_t>(value)); }
    void Add(bool value) { Add(static_cast<std::int64_t>(value ? 1 : 0)); }
    void Add(double value);
    void Add(std::string_view value) { AddText(std::string(value)); }
    void Add(const std::string& value) { AddText(value); }
    void Add(const char* value) { AddText(value); }
    void Add(std::nullptr_t);
    void Add(std::span<const std::uint8_t> bytes);
    void Add(const std::vector<std::uint8_t>& bytes) { Add(std::span<const std::uint8_t>(bytes)); }
    template <class T> void Add(const std::optional<T>& value)
    {
        if (value)
            Add(*value);
        else
            Add(nullptr);
    }

    int Count() const { return static_cast<int>(_values.size()); }
    std::vector<const char*> Values() const;
    std::vector<int> Lengths() const;
    const int* Formats() const { return _formats.data(); }

private:
    void AddText(std::string text);

    std::vector<std::optional<std::string>> _values;
    std::vector<int> _formats;
};

// The rows of one statement's result, read as text (libpq's default form).
class PgCursor {
public:
    explicit PgCursor(pg_result* result);
    ~PgCursor();
    PgCursor(PgCursor&& other) noexcept;
    PgCursor(const PgCursor&) = delete;
    PgCursor& operator=(const PgCursor&) = delete;
    PgCursor& operator=(PgCursor&&) = delete;

    bool Next() { return ++_row < _rows; }
    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;
    bool IsNull(int column) const;
    int Columns() const;
    std::optional<std::string> OptionalText(int column) const
    {
        return IsNull(column) ? std::nullopt : std::optional<std::string>(Text(column));
    }
    // Rows a data-changing statement touched.
    std::int64_t Affected() const;

private:
    friend class PostgresConnection;
    pg_result* _result;
    int _rows { 0 };
    int _row { -1 };
};

// One connection to a PostgreSQL server ("postgresql://..." URL or libpq key
// words), with its prepared statements. Used by one thread at a time (the
// pool hands it out). Failures throw StoreError with the server's message.
class PostgresConnection {
public:
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // For fixed schema text only (migrations, transaction control); never for values.
    void ExecuteScript(const char* sql);

    template <class... Args> PgCursor Query(std::string_view sql, const Args&... args)
    {
        PgParameters parameters;
        (parameters.Add(args), ...);
        return Run(sql, parameters);
    }

    template <class... Args> std::int64_t Execute(std::string_view sql, const Args&... args)
    {
        _changes = Query(sql, args...).Affected();
        return _changes;
    }

    std::int64_t Changes() const { return _changes; }
    // False once the server has gone away; the pool then opens a new connection.
    bool Healthy() const;

private:
    PgCursor Run(std::string_view sql, const PgParameters& parameters);

    pg_conn* _connection { nullptr };
    std::map<std::string, std::string, std::less<>> _prepared; // SQL text -> statement name
    std::int64_t _changes { 0 };
};

// BEGIN ... COMMIT, rolled back unless committed.
class PgTransaction {
public:
    // For a transaction begun by hand (another isolation level): only ends it.
    enum BegunTag { Begun };

    explicit PgTransaction(PostgresConnection& connection);
    PgTransaction(PostgresConnection& connection, BegunTag);
    ~PgTransaction();
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;
    void Commit();

private:
    PostgresConnection& _connection;
    bool _done { false };
};

// True for the URLs that name a PostgreSQL server rather than a SQLite file.
bool IsPostgresUrl(std::string_view target);

} // namespace service
