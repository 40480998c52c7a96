#pragma once

#include <httplib.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace testing_http {

// An httplib server on 127.0.0.1 and a free port, serving from its own
// thread for the lifetime of the object.
class LoopbackServer {
public:
    explicit LoopbackServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : m_server(std::move(server))
    {
    }

    ~LoopbackServer() { Stop(); }

    httplib::Server& server() { return *m_server; }

    void Start(const std::string& scheme = "http")
    {
        m_port = m_server->bind_to_any_port("127.0.0.1");
        if (m_port <= 0)
            throw std::runtime_error("loopback server could not bind");
        m_scheme = scheme;
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // stop() before the listen loop runs would leave the loop running forever.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_server->is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void Stop()
    {
        if (m_thread.joinable()) {
            m_server->stop();
            m_thread.join();
        }
    }

    int port() const { return m_port; }
    std::string Url(const std::string& path) const
    {
        return m_scheme + "://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::string m_scheme { "http" };
    int m_port { 0 };
};

} // namespace testing_http
