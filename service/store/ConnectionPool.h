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
// Connections open on demand, up to `maxConnections`; further callers wait. A
// connection that reports itself broken (a server that went away) is dropped on
// return, and the next caller opens a fresh one.
template <class Connection> class BasicConnectionPool {
public:
    class Lease {
    public:
        Lease(BasicConnectionPool& pool, std::unique_ptr<Connection> connection)
            : _pool(pool)
            , _connection(std::move(connection))
        {
        }
        ~Lease() { _pool.Return(std::move(_connection)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() { return *_connection; }
        Connection* operator->() { return _connection.get(); }

    private:
        BasicConnectionPool& _pool;
        std::unique_ptr<Connection> _connection;
    };

    // `target`: what the connection opens (a file path, a server URL).
    BasicConnectionPool(std::string target, std::size_t maxConnections)
        : _target(std::move(target))
        , _maxConnections(maxConnections < 1 ? 1 : maxConnections)
    {
    }

    Lease Acquire()
    {
        std::unique_lock lock(_mutex);
        _available.wait(lock, [&] { return !_idle.empty() || _opened < _maxConnections; });
        if (!_idle.empty()) {
            auto connection = std::move(_idle.back());
            _idle.pop_back();
            return Lease(*this, std::move(connection));
        }
        ++_opened;
        lock.unlock();
        try {
            return Lease(*this, std::make_unique<Connection>(_target));
        } catch (...) {
            std::lock_guard relock(_mutex);
            --_opened;
            _available.notify_one();
            throw;
        }
    }

private:
    void Return(std::unique_ptr<Connection> connection)
    {
        {
            std::lock_guard lock(_mutex);
            if (connection && connection->Healthy())
                _idle.push_back(std::move(connection));
            else
                --_opened;
        }
        _available.notify_one();
    }

    std::string _target;
    std::size_t _maxConnections;
    std::size_t _opened { 0 };
    std::vector<std::unique_ptr<Connection>> _idle;
    std::mutex _mutex;
    std::condition_variable _available;
};

using ConnectionPool = BasicConnectionPool<SqliteConnection>;

} // namespace service
