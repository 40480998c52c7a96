#pragma once

#include "service/store/SqliteConnection.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace service {

// Hands each thread a connection of its own for the length of one store call.
// Connections open on demand, up to `maxConnections`; further callers wait.
class ConnectionPool {
public:
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqliteConnection> connection)
            : _pool(pool)
            , _connection(std::move(connection))
        {
        }
        ~Lease() { _pool.Return(std::move(_connection)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqliteConnection& operator*() { return *_connection; }
        SqliteConnection* operator->() { return _connection.get(); }

    private:
        ConnectionPool& _pool;
        std::unique_ptr<SqliteConnection> _connection;
    };

    ConnectionPool(std::string path, std::size_t maxConnections);
    Lease Acquire();

private:
    void Return(std::unique_ptr<SqliteConnection> connection);

    std::string _path;
    std::size_t _maxConnections;
    std::size_t _opened { 0 };
    std::vector<std::unique_ptr<SqliteConnection>> _idle;
    std::mutex _mutex;
    std::condition_variable _available;
};

} // namespace service
