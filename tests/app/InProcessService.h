#pragma once

#include "app/net/ServiceConnection.h"

#include "service/api/Service.h"

#include "platform/http/InProcessTransport.h"

#include "engine/MainThreadQueue.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

// The real service library on a fresh copy of the demo database, reached
// without sockets: every request goes through the service's own handler and
// the reply arrives on a later frame. Its clock is the test's. Installed as
// the app's connection for as long as it lives.
class InProcessService {
public:
    // The service's idea of now, in seconds since 1970.
    using Clock = std::function<double()>;

    // With `soundtrackSeconds` above 0 the demo media have soundtracks of
    // that length, fingerprinted, so that recognition finds them.
    InProcessService(engine::MainThreadQueue& mainThread, const std::filesystem::path& folder, Clock clock,
        double soundtrackSeconds = 0.0);
    ~InProcessService();

    // What the app is pointed at.
    static constexpr const char* baseUrl = "https://service.test:8766/wapi";

    struct Seen {
        std::string method;
        std::string target; // path and query
        std::string body;
    };

    service::Service& service() { return *m_service; }
    const std::vector<Seen>& requests() const { return m_seen; }
    // Requests whose target contains `fragment`.
    int RequestsTo(const std::string& fragment) const;
    // Answers requests whose target contains `fragment` with this status
    // and text instead of asking the service, until cleared.
    void Answer(std::string fragment, int status, std::string text);
    void ClearAnswers();
    // Answers requests whose path, without its query, ends with `pathEnd`
    // with this status and text instead of asking the service; several at
    // once, each until cleared, and before any Answer.
    void ReplyTo(std::string pathEnd, int status, std::string text);
    void ClearReplies();
    // The address the service sees requests come from.
    void SetClientAddress(std::string address) { m_clientAddress = std::move(address); }
    // CPU seconds the service spent answering, on the caller's thread: what a
    // benchmark takes off a frame, since the real service runs elsewhere.
    double answeringSeconds() const { return m_answeringSeconds; }

private:
    platform::HttpResponse Handle(const platform::HttpRequest& request);

    std::unique_ptr<service::Service> m_service;
    platform::InProcessTransport m_transport;
    quorin::ServiceConnection m_connection { m_transport };
    std::vector<Seen> m_seen;
    std::string m_answerFragment;
    int m_answerStatus { 0 };
    std::string m_answerText;
    std::string m_clientAddress { "127.0.0.1" };
    double m_answeringSeconds { 0 };
    struct CannedReply {
        std::string pathEnd;
        int status { 0 };
        std::string text;
    };
    std::vector<CannedReply> m_replies;
};

} // namespace apptest
