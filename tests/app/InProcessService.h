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
    // What senders of push messages present to it.
    static constexpr const char* pushKey = "in-process-push-key";

    struct Seen {
        std::string method;
        std::string target; // path and query
        std::string body;
    };

    service::Service& service() { return *m_service; }
    platform::HttpTransport& transport() { return m_transport; }
    // Posts a push message for `token` as a sender would; the reply's status.
    int SendPush(const std::string& token, const std::vector<std::pair<std::string, std::string>>& data,
        const std::string& sender = "tests");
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
    // CPU seconds of the transport's worker jobs (pictures decoded, cache
    // files written), which this transport runs on the caller's thread: the
    // real one runs them on its own thread, off the frame.
    double workerSeconds() const { return m_workerSeconds; }
    // Requests whose target contains `fragment`, sent and not yet answered:
    // now, and the most there were at once since the watch began.
    void WatchInFlight(std::string fragment);
    int InFlight() const { return m_inFlight.now; }
    int MostInFlight() const { return m_inFlight.most; }

private:
    // Between the app and the in-process transport: a reply counts as
    // answered when the app receives it, a frame after the service wrote it;
    // the worker's jobs are timed.
    class CountingTransport final : public platform::HttpTransport {
    public:
        CountingTransport(InProcessService& owner, platform::HttpTransport& inner);
        void Send(platform::HttpRequest request, Completion onCompleted) override;
        void DecodePicture(std::vector<std::uint8_t> bytes, PictureDecoded onDecoded) override;
        void RunInBackground(std::function<void()> job) override;

    private:
        InProcessService& m_owner;
        platform::HttpTransport& m_inner;
    };
    struct InFlightCount {
        std::string fragment;
        // Which watch a request was counted under, so that a new watch
        // does not count off the replies of the one before.
        int watch { 0 };
        int now { 0 };
        int most { 0 };
    };

    platform::HttpResponse Handle(const platform::HttpRequest& request);

    std::unique_ptr<service::Service> m_service;
    platform::InProcessTransport m_transport;
    CountingTransport m_counting { *this, m_transport };
    quorin::ServiceConnection m_connection { m_counting };
    InFlightCount m_inFlight;
    std::vector<Seen> m_seen;
    std::string m_answerFragment;
    int m_answerStatus { 0 };
    std::string m_answerText;
    std::string m_clientAddress { "127.0.0.1" };
    double m_answeringSeconds { 0 };
    double m_workerSeconds { 0 };
    struct CannedReply {
        std::string pathEnd;
        int status { 0 };
        std::string text;
    };
    std::vector<CannedReply> m_replies;
};

} // namespace apptest
