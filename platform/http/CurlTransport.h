#pragma once

#include "platform/http/CurlTransportConfig.h"
#include "platform/http/HttpTransport.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace engine {
class MainThreadQueue;
}

namespace platform {

struct CurlTransfer; // one transfer in flight; curl details stay in the .cpp

// The real HTTP client: libcurl's multi interface on one worker thread, so
// any number of transfers run at once without a thread each. Server
// certificates are always verified. Completions are posted to the
// main-thread queue. Pictures and background jobs run on the same worker,
// one between two rounds of the transfers, so that a burst of them does
// not stall the network.
class CurlTransport final : public HttpTransport {
public:
    CurlTransport(engine::MainThreadQueue& mainThread, CurlTransportConfig config = {});
    ~CurlTransport() override;

    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void Send(HttpRequest request, Completion onCompleted) override;
    void DecodePicture(std::vector<std::uint8_t> bytes, PictureDecoded onDecoded) override;
    void RunInBackground(std::function<void()> job) override;

    // Stops the worker. Transfers still running or waiting complete with
    // TransportError::Cancelled, and so does every later Send. Background
    // jobs and pictures still waiting run first. Idempotent.
    void Shutdown();

private:
    void RunWorker();
    void StartWaitingTransfers();
    void FinishDoneTransfers();
    // Whether more jobs wait after the one run.
    bool RunNextJob();
    void Complete(std::unique_ptr<CurlTransfer> transfer, HttpResponse response);
    void FailRunningTransfers(TransportError error, const std::string& text);
    void CancelEverything();
    void WakeWorker();

    engine::MainThreadQueue& m_mainThread;
    CurlTransportConfig m_config;
    void* m_multi { nullptr }; // CURLM*, kept opaque so callers need no curl headers

    std::mutex m_mutex;
    std::deque<std::unique_ptr<CurlTransfer>> m_waiting; // guarded by m_mutex
    std::deque<std::function<void()>> m_jobs; // guarded by m_mutex
    bool m_stopping { false }; // guarded by m_mutex

    // Only the worker thread touches the running transfers. Keyed by the
    // address each easy handle carries as its private pointer, so a finished
    // transfer is found without a search.
    std::unordered_map<CurlTransfer*, std::unique_ptr<CurlTransfer>> m_running;
    std::thread m_worker;
};

} // namespace platform
