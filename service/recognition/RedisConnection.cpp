/*
 * Sends commands to a Redis server through hiredis and wraps what comes back. A connection is
 * opened in the constructor or not at all, since a failed attempt throws. Each command then yields
 * a reply object that owns the hiredis memory and frees it when destroyed. Broken connections and
 * error replies both surface as RedisError, but only the former make the connection unhealthy.
 */
#include "service/recognition/RedisConnection.h"

#include <hiredis/hiredis.h>

#include <charconv>

namespace service::recognition {

namespace {

constexpr std::string_view tcpPrefix = "redis://";
constexpr std::string_view unixPrefix = "unix:";
constexpr int connectTimeoutSeconds = 5;

} // namespace

bool IsRedisUrl(std::string_view target)
{
    return target.starts_with(tcpPrefix) || target.starts_with(unixPrefix);
}

RedisReply::RedisReply(redisReply* reply)
    : _reply(reply)
{
}

RedisReply::~RedisReply()
{
    if (_reply)
        freeReplyObject(_reply);
}

RedisReply::RedisReply(RedisReply&& other) noexcept
    : _reply(other._reply)
{
    // Leaves the source empty so that one destructor frees the reply; a moved-from reply must not
    // be read, as the accessors dereference the pointer unchecked.
    other._reply = nullptr;
}

bool RedisReply::IsNil() const
{
    return _reply->type == REDIS_REPLY_NIL;
}

std::string RedisReply::Text() const
{
    if (_reply->type != REDIS_REPLY_STRING && _reply->type != REDIS_REPLY_STATUS)
        throw RedisError("Redis replied with no text where one was expected");
    return std::string(_reply->str, _reply->len);
}

std::int64_t RedisReply::Integer() const
{
    if (_reply->type == REDIS_REPLY_INTEGER)
        return _reply->integer;
    throw RedisError("Redis replied with no number where one was expected");
}

std::size_t RedisReply::Size() const
{
    // Any other reply type, nil included, counts as zero elements, so a loop bounded by this never
    // reaches Element.
    return _reply->type == REDIS_REPLY_ARRAY ? _reply->elements : 0;
}

// The index must be below Size(); it is not checked here.
std::optional<std::string> RedisReply::Element(std::size_t index) const
{
    const redisReply* element = _reply->element[index];
    if (element->type == REDIS_REPLY_NIL)
        return std::nullopt;
    return std::string(element->str, element->len);
}

RedisConnection::RedisConnection(const std::string& url)
{
    const timeval timeout { connectTimeoutSeconds, 0 };
    if (url.starts_with(unixPrefix)) {
        _context = redisConnectUnixWithTimeout(url.substr(unixPrefix.size()).c_str(), timeout);
    } else if (url.starts_with(tcpPrefix)) {
        std::string address = url.substr(tcpPrefix.size());
        // A trailing slash would otherwise end up in the port and fail the parse below.
        if (!address.empty() && address.back() == '/')
            address.pop_back();
        const auto colon = address.rfind(':');
        int port = 6379;
        if (colon != std::string::npos) {
            const auto [end, error]
                = std::from_chars(address.data() + colon + 1, address.data() + address.size(), port);
            if (error != std::errc() || end != address.data() + address.size())
                throw RedisError("Redis URL needs redis://HOST:PORT, not " + url);
            address.resize(colon);
        }
        _context = redisConnectWithTimeout(address.c_str(), port, timeout);
    } else {
        throw RedisError("Redis URL needs redis://HOST:PORT or unix:/PATH, not " + url);
    }
    if (!_context || _context->err) {
        const std::string message = _context ? _context->errstr : "out of memory";
        // redisFree accepts null, so this serves both failures; the message was copied first
        // because errstr lives in the context.
        redisFree(_context);
        _context = nullptr;
        throw RedisError("cannot connect to Redis at " + url + ": " + message);
    }
}

RedisConnection::~RedisConnection()
{
    redisFree(_context);
}

bool RedisConnection::Healthy() const
{
    return _context && _context->err == 0;
}

RedisReply RedisConnection::Command(const std::vector<std::string_view>& arguments)
{
    // Pointers borrow the callers' bytes for the duration of the call, and explicit lengths let
    // arguments contain zero bytes.
    std::vector<const char*> pointers;
    std::vector<std::size_t> lengths;
    for (const auto& argument : arguments) {
        pointers.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    auto* reply = static_cast<redisReply*>(
        redisCommandArgv(_context, static_cast<int>(arguments.size()), pointers.data(), lengths.data()));
    if (!reply)
        throw RedisError(std::string("Redis connection failed: ") + _context->errstr);
    // Takes ownership before the error check, so the throw below frees the reply too.
    RedisReply owned(reply);
    if (reply->type == REDIS_REPLY_ERROR)
        throw RedisError("Redis refused a command: " + std::string(reply->str, reply->len));
    return owned;
}

} // namespace service::recognition
