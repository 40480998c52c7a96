#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace service {
class HttpServer;
class Service;
} // namespace service

namespace quorin {

// The demo service that `quorin` brings along when no --service is given:
// the service library with its own database and the demo catalogue under
// `folder`, served over HTTPS on a loopback port with a certificate made for
// it at each start, which the app then trusts (and only there). The port is
// the one of the last start when it is free, a free one otherwise.
class EmbeddedService {
public:
    // Throws std::runtime_error when the service cannot start. `demoSeed`
    // picks the demo catalogue (a second service shows other media).
    explicit EmbeddedService(const std::filesystem::path& folder, std::uint64_t demoSeed = 1);
    ~EmbeddedService();
    EmbeddedService(const EmbeddedService&) = delete;
    EmbeddedService& operator=(const EmbeddedService&) = delete;

    // "https://127.0.0.1:PORT/wapi"
    std::string BaseUrl() const;

    // Stops answering (requests then fail for want of a connection) and
    // answers again on the same address, with the same data and sessions:
    // how a journey sees the app live through a service outage. Start
    // throws std::runtime_error when the port has been taken meanwhile.
    void Stop();
    void Start();
    bool running() const { return m_running; }
    // Moves the service's clock on past the lifetime of a session, so that
    // every session made so far has expired, and with it its login: how a
    // journey meets a login the service has let go.
    void ExpireSessions();
    // The PEM certificate to trust for BaseUrl.
    const std::filesystem::path& CertificateFile() const { return m_certificateFile; }
    // What a sender of push messages presents; made anew at each start and
    // kept in the folder for the push command, readable by its owner only.
    const std::string& PushKey() const { return m_pushKey; }

private:
    std::filesystem::path m_certificateFile;
    std::string m_pushKey;
    std::unique_ptr<service::Service> m_service;
    std::unique_ptr<service::HttpServer> m_server;
    bool m_running { false };
    // Seconds the service's clock runs ahead of the system's; read by the
    // service's threads.
    std::shared_ptr<std::atomic<double>> m_clockAhead { std::make_shared<std::atomic<double>>(0.0) };
};

} // namespace quorin
