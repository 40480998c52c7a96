#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;
struct redisReply;

namespace service::recognition {

class RedisError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One reply, read without copying more than asked.
class RedisReply {
public:
    explicit RedisReply(redisReply* reply);
    ~RedisReply();
    RedisReply(RedisReply&& other) noexcept;
    RedisReply(const RedisReply&) = delete;
    RedisReply& operator=(const RedisReply&) = delete;
    RedisReply& operator=(RedisReply&&) = delete;

    bool IsNil() const;
    std::string Text() const; // a string or status reply
    std::int64_t Integer() const;
    std::size_t Size() const; // elements of an array reply
    std::optional<std::string> Element(std::size_t index) const; // nil elements are nothing

private:
    redisReply* _reply;
};

// One connection to a Redis server, "redis://HOST:PORT" or "unix:/path/to/socket". Arguments
// travel as binary-safe strings, never as a command line to be parsed. Used by one thread at a
// time (a pool hands it out). Failures throw RedisError.
class RedisConnection {
public:
    explicit RedisConnection(const std::string& url);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    RedisReply Command(const std::vector<std::string_view>& arguments);
    bool Healthy() const;

private:
    redisContext* _context { nullptr };
};

bool IsRedisUrl(std::string_view target);

} // namespace service::recognition
