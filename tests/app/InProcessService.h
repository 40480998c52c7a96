#pragma once

#include "app/net/ServiceConnection.h"

#include "service/api/Service.h"

#include "platform/http/InProcessTransport.h"

#include "engine/MainThreadQueue.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace apptest {

// The real service library on a fresh copy of the demo database, reached
// without sockets: every request goes through the service's own handler and
// the reply arrives on a later frame. Its clock is the test's. Installed as
// the app's connection for as long as it lives.
class InProcessService {
public:
    // The service's idea of now, in seconds since 1970.
    using Clock = std::function<double()>;

    InProcessService(engine::MainThreadQueue& mainThread, const std::filesystem::path& folder, Clock clock);
    ~InProcessService();

    // What the app is pointed at.
    static constexpr const char* baseUrl = "https://service.test:8766/wapi";

    service::Service& service() { return *m_service; }
    int requestCount() const { return m_requests.load(); }
    // Requests whose path contains `fragment`.
    int RequestsTo(const std::string& fragment) const;
    // Replies to requests whose path contains `fragment` with this status
    // and text instead of asking the service, until cleared.
    void FailRequestsTo(std::string fragment, int status, std::string text);
    void ClearFailures();

private:
    platform::HttpResponse Handle(const platform::HttpRequest& request);

    std::unique_ptr<service::Service> m_service;
    platform::InProcessTransport m_transport;
    quorin::ServiceConnection m_connection { m_transport };
    std::atomic<int> m_requests { 0 };
    std::vector<std::string> m_paths;
    std::string m_failFragment;
    int m_failStatus { 0 };
    std::string m_failText;
};

} // namespace apptest
