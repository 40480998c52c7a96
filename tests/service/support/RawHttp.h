#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace service::testing {

// A loopback connection that sends bytes exactly as given, so that tests can
// write requests no well-behaved client library would send.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return _socket >= 0; }
    // False once the server has closed the connection.
    bool Send(const std::string& bytes);
    // One whole reply (head and Content-Length body), or nothing when the
    // server closes or stays silent for `wait`.
    std::optional<std::string> ReadReply(std::chrono::milliseconds wait = std::chrono::seconds(10));
    // True when the server closes the connection within `wait`.
    bool ClosedByServer(std::chrono::milliseconds wait);

private:
    int _socket { -1 };
    std::string _pending;
};

// The status code of a raw reply ("HTTP/1.1 413 ..." gives 413), 0 if none.
int StatusOf(const std::string& reply);
// The body of a raw reply.
std::string BodyOf(const std::string& reply);

} // namespace service::testing
