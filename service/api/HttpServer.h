#pragma once

#include "service/api/Service.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// Every limit of the HTTP layer. A slow or idle client costs a connection
// slot, never a worker: requests are read and answered on a few event threads,
// and only a complete request reaches the worker pool.
struct HttpServerConfig {
    std::string host { "127.0.0.1" };
    // 0 picks a free port; Port() tells which.
    int port { 8766 };
    // Threads that run the handler; reading and writing never occupies them.
    std::size_t workerThreads { 8 };
    // Threads that read requests and write replies (and do the TLS work).
    std::size_t eventThreads { 2 };
    // Both set: HTTPS with this PEM pair; both empty: plain HTTP.
    std::string tlsCertificateFile;
    std::string tlsPrivateKeyFile;

    // The TLS handshake, and then the whole request head, within this.
    std::chrono::seconds headTimeout { 10 };
    // A body gets this long plus one second per `minBodyBytesPerSecond` received.
    std::chrono::seconds bodyGrace { 10 };
    std::size_t minBodyBytesPerSecond { 4096 };
    // Between two requests on one connection.
    std::chrono::seconds keepAliveTimeout { 5 };
    std::chrono::seconds writeTimeout { 10 };

    // Beyond these a new connection is answered 503 with Retry-After and closed.
    std::size_t maxConnections { 10000 };
    std::size_t maxConnectionsPerAddress { 256 };
    std::chrono::seconds retryAfter { 5 };

    // Balancers whose X-Forwarded-For header names the client (IP addresses); empty: the
    // header is never read and every request is bound to its peer's address.
    std::vector<std::string> trustedProxies;

    std::size_t maxTargetBytes { 8 * 1024 }; // 414 beyond
    std::size_t maxHeaderBytes { 16 * 1024 }; // 431 beyond: names and values together
    // Bodies above this are refused (413) before any of it is read.
    std::size_t maxPayloadBytes { 8 * 1024 * 1024 };
};

// Serves a Service over HTTP/1.1 or HTTPS. Start binds and returns once the
// port accepts connections; Stop (or the destructor) refuses new requests,
// lets those in flight finish and then returns. A server started again
// after a Stop binds the port it had before.
class HttpServer {
public:
    using Handler = std::function<Response(const Request&)>;

    // Serves the service; the payload cap follows the service's own caps.
    HttpServer(Service& service, HttpServerConfig config);
    // Serves any handler (benchmarks compare the service with a constant answer).
    HttpServer(Handler handler, HttpServerConfig config);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Throws std::runtime_error when the port cannot be bound or the TLS pair
    // cannot be loaded.
    void Start();
    void Stop();

    int Port() const { return _port; }
    bool Secure() const;
    // "http://127.0.0.1:PORT" (or https), without the base path.
    std::string Origin() const;

    struct Engine;

private:
    Handler _handler;
    std::function<std::size_t(std::string_view contentType)> _bodyCap;
    Service* _service { nullptr };
    HttpServerConfig _config;
    std::unique_ptr<Engine> _engine;
    int _port { 0 };
};

} // namespace service
