#pragma once

#include "service/api/Service.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace service {

struct HttpServerConfig {
    std::string host { "127.0.0.1" };
    // 0 picks a free port; Port() tells which.
    int port { 8766 };
    std::size_t workerThreads { 8 };
    // Both set: HTTPS with this PEM pair; both empty: plain HTTP.
    std::string tlsCertificateFile;
    std::string tlsPrivateKeyFile;
    std::chrono::seconds readTimeout { 10 };
    std::chrono::seconds writeTimeout { 10 };
    std::chrono::seconds keepAliveTimeout { 5 };
    // Bodies above this are refused before they reach the handler.
    std::size_t maxPayloadBytes { 8 * 1024 * 1024 };
};

// Serves a Service over HTTP(S) on a worker pool. Start binds and returns once
// the port accepts connections; Stop (or the destructor) lets requests in
// flight finish and then returns.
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

private:
    void InstallRoutes();

    Handler _handler;
    Service* _service { nullptr };
    HttpServerConfig _config;
    std::unique_ptr<httplib::Server> _server;
    std::thread _listener;
    std::atomic<bool> _listenerDone { false };
    int _port { 0 };
};

} // namespace service
