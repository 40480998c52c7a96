/*
 * Lends SQLite connections and takes them back when a Lease is destroyed. Acquire prefers an idle
 * connection, then opens one, and otherwise waits. _opened counts idle, lent and opening
 * connections alike, and the mutex guards it together with _idle.
 */
#include "service/store/ConnectionPool.h"

namespace service {

ConnectionPool::ConnectionPool(std::string path, std::size_t maxConnections)
    : _path(std::move(path))
    , _maxConnections(maxConnections < 1 ? 1 : maxConnections)
{
}

ConnectionPool::Lease ConnectionPool::Acquire()
{
    std::unique_lock lock(_mutex);
    _available.wait(lock, [&] { return !_idle.empty() || _opened < _maxConnections; });
    if (!_idle.empty()) {
        auto connection = std::move(_idle.back());
        _idle.pop_back();
        return Lease(*this, std::move(connection));
    }
    ++_opened;
    // The slot is already counted, so the limit holds while the file is opened without blocking
    // other callers.
    lock.unlock();
    try {
        return Lease(*this, std::make_unique<SqliteConnection>(_path));
    } catch (...) {
        // Gives the slot back and wakes a waiter, which may then try to open a connection itself.
        std::lock_guard relock(_mutex);
        --_opened;
        _available.notify_one();
        throw;
    }
}

void ConnectionPool::Return(std::unique_ptr<SqliteConnection> connection)
{
    {
        std::lock_guard lock(_mutex);
        if (connection)
            _idle.push_back(std::move(connection));
        else
            --_opened;
    }
    _available.notify_one();
}

} // namespace service
