/*
 * Gives tests a real HTTP server whose answers they script and whose incoming requests they can
 * inspect afterwards. One handler serves GET, POST, PUT and DELETE: it copies the request into a
 * record, stores it, asks the test's responder for a reply and sends that back. Handlers run on
 * the server's threads while tests read the record from their own, so one mutex guards it.
 */
#pragma once

#include "platform/http/LoopbackServer.h"

#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace pipelinetest {

// What one request looked like when it reached the server.
struct SeenRequest {
    std::string method;
    std::string target; // path and query as sent
    std::string sessionHeader;
    std::string contentType;
    std::string accept;
    std::string body;
    std::vector<httplib::MultipartFormData> files;
};

struct Reply {
    int status { 200 };
    std::string body { "{}" };
};

// A loopback server under /wapi that records every request and answers
// with what the test's responder says.
class RecordingServer {
public:
    using Responder = std::function<Reply(const SeenRequest&)>;

    explicit RecordingServer(Responder responder, std::unique_ptr<httplib::Server> server = nullptr,
        const std::string& scheme = "http")
        : m_responder(std::move(responder))
        , m_server(server ? std::move(server) : std::make_unique<httplib::Server>())
    {
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            SeenRequest seen { request.method, request.target,
                request.get_header_value("recognition_session"), request.get_header_value("Content-Type"),
                request.get_header_value("Accept"), request.body, {} };
            for (const auto& [name, file] : request.files)
                seen.files.push_back(file);
            Reply reply;
            {
                // The lock is held across the responder too, so its calls never overlap and it may
                // keep plain state. It must not call seen(), which would lock the same
                // non-recursive mutex again.
                std::lock_guard lock(m_mutex);
                m_seen.push_back(seen);
                reply = m_responder(seen);
            }
            response.status = reply.status;
            // Statuses from 400 up go out as plain text, so a 404 carrying a JSON body is still
            // not labelled JSON.
            response.set_content(reply.body, reply.status < 400 ? "application/json" : "text/plain");
        };
        const std::string any = "/wapi/.*";
        m_server.server().Get(any, handler);
        m_server.server().Post(any, handler);
        m_server.server().Put(any, handler);
        m_server.server().Delete(any, handler);
        m_server.Start(scheme);
    }

    std::string BaseUrl() const { return m_server.Url("/wapi"); }

    std::vector<SeenRequest> seen() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

    void Stop() { m_server.Stop(); }

private:
    mutable std::mutex m_mutex;
    Responder m_responder;
    std::vector<SeenRequest> m_seen;
    // Declared last so that it is destroyed first, while the mutex, responder and record its
    // handler uses still exist.
    testing_http::LoopbackServer m_server;
};

} // namespace pipelinetest
