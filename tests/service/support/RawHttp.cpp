/*
 * Speaks just enough HTTP over a loopback socket to send arbitrary bytes and cut the answers into
 * replies. Received bytes collect in _pending, from which ReadReply takes one reply at a time;
 * ClosedByServer adds to the same buffer while it waits for the end. Both keep one deadline for
 * the whole call, not one per receive.
 */
#include "service/support/RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace service::testing {

RawConnection::RawConnection(int port)
{
    _socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(_socket);
        // Makes Connected() report false and keeps the destructor from closing the descriptor a
        // second time.
        _socket = -1;
    }
}

RawConnection::~RawConnection()
{
    if (_socket >= 0)
        ::close(_socket);
}

bool RawConnection::Send(const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
        // a closed connection into an error return instead of a SIGPIPE that would end the
        // program.
        const auto n = ::send(_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// Bytes that arrived within `wait`; empty on close, nothing on silence.
std::optional<std::string> Receive(int socket, std::chrono::milliseconds wait)
{
    pollfd ready { socket, POLLIN, 0 };
    // Timeout and poll error both give nothing. A negative timeout would wait forever, which the
    // callers prevent by checking the time left.
    if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0)
        return std::nullopt;
    char buffer[16384];
    const auto n = ::recv(socket, buffer, sizeof buffer, 0);
    return n <= 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(n));
}

std::optional<std::size_t> ReplyLength(const std::string& bytes)
{
    const auto headEnd = bytes.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return std::nullopt;
    std::size_t length = 0;
    // A match past the head belongs to the body and is ignored; without the field the length is 0.
    // With headEnd 80 and a length of 5 the reply is 80 + 4 + 5 = 89 bytes.
    const auto field = bytes.find("Content-Length: ");
    if (field != std::string::npos && field < headEnd)
        length = std::strtoul(bytes.c_str() + field + 16, nullptr, 10);
    // An interim "100 Continue" is a reply of its own with no body.
    return headEnd + 4 + length;
}

} // namespace

std::optional<std::string> RawConnection::ReadReply(std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        if (const auto length = ReplyLength(_pending); length && _pending.size() >= *length) {
            std::string reply = _pending.substr(0, *length);
            // Whatever follows stays for the next call, such as the final reply behind a "100
            // Continue".
            _pending.erase(0, *length);
            return reply;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        const auto bytes = Receive(_socket, left);
        if (!bytes || bytes->empty())
            return std::nullopt;
        _pending += *bytes;
    }
}

bool RawConnection::ClosedByServer(std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        const auto bytes = Receive(_socket, left);
        if (!bytes)
            return false;
        if (bytes->empty())
            return true;
        _pending += *bytes;
    }
}

int StatusOf(const std::string& reply)
{
    // The status digits sit at 9 to 11, behind "HTTP/1.1 ", so at least 12 characters are needed.
    if (reply.rfind("HTTP/1.", 0) != 0 || reply.size() < 12)
        return 0;
    return std::atoi(reply.c_str() + 9);
}

std::string BodyOf(const std::string& reply)
{
    const auto headEnd = reply.find("\r\n\r\n");
    return headEnd == std::string::npos ? std::string() : reply.substr(headEnd + 4);
}

} // namespace service::testing
