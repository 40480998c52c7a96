/*
 * Runs HTTP transfers on a single worker thread that drives one curl multi handle, and uses the
 * same thread for picture decoding and other queued jobs. Callers put work into queues guarded by
 * the mutex and wake the worker, which checks and configures each waiting transfer, adds it to the
 * multi handle and keeps it among the running ones until curl reports its end. Results go back
 * through the main-thread queue, so a completion is not called from inside Send or on the worker.
 * The stop flag is set and tested under that same mutex: what was queued before it is cancelled or
 * run by the worker, and what comes later is handled on the caller's thread.
 */
#include "platform/http/CurlTransport.h"

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace platform {
namespace {

void InitialiseCurlOnce()
{
    static std::once_flag once;
    // A failed initialisation throws out of call_once, so the next transport
    // tries again.
    std::call_once(once, [] {
        CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (initialised != CURLE_OK)
            throw std::runtime_error(
                std::string("could not start the HTTP transport: ") + curl_easy_strerror(initialised));
    });
}

CURLM* AsMulti(void* multi)
{
    return static_cast<CURLM*>(multi);
}

void LogMultiFailure(std::string_view call, CURLMcode code)
{
    engine::LogError(
        std::string("HTTP transport: ") + std::string(call) + " failed: " + curl_multi_strerror(code));
}

// An easy handle has to leave the multi handle before curl_easy_cleanup frees it, so this comes
// before the owning transfer is destroyed.
void RemoveFromMulti(CURLM* multi, CURL* easy)
{
    if (CURLMcode removed = curl_multi_remove_handle(multi, easy); removed != CURLM_OK)
        LogMultiFailure("curl_multi_remove_handle", removed);
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A line break in a header would let its value smuggle in further headers.
bool HeadersAreSafe(const HttpHeaders& headers)
{
    return std::none_of(
        headers.fields().begin(), headers.fields().end(), [](const HttpHeaders::Field& field) {
            // A colon inside a name would shift the split between name and value: the name "A: b"
            // with the value "c" would go out as header A with the value "b: c".
            return field.first.empty() || HasLineBreak(field.first) || HasLineBreak(field.second)
                || field.first.find(':') != std::string::npos;
        });
}

// Only transfers that curl itself gave up on are classified here. A reply with status 404 still
// ends with CURLE_OK, because CURLOPT_FAILONERROR is not set, and reaches the caller as an
// ordinary response.
TransportError ClassifyCurlError(CURLcode code)
{
    switch (code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return TransportError::InvalidRequest;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return TransportError::NameResolution;
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return TransportError::ConnectionFailed;
    // Both the connect limit and the total limit end with this code, so callers cannot tell them
    // apart by the error value.
    case CURLE_OPERATION_TIMEDOUT:
        return TransportError::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return TransportError::Tls;
    default:
        return TransportError::Other;
    }
}

} // namespace

// One request with everything curl points into while it runs: the error buffer, the body to send,
// the header list and the response being filled. Its address must not change once Configure has
// run, so it lives on the heap and only the unique_ptr to it is moved around.
struct CurlTransfer {
    HttpRequest request;
    HttpTransport::Completion onCompleted;
    HttpResponse response;
    CURL* easy { nullptr };
    curl_slist* headerList { nullptr };
    char errorBuffer[CURL_ERROR_SIZE] {};

    ~CurlTransfer()
    {
        // The handle goes first because it still refers to the header list. The request body and
        // the error buffer are members, so they outlast this destructor's body and are still there
        // during the cleanup.
        if (easy)
            curl_easy_cleanup(easy);
        if (headerList)
            curl_slist_free_all(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self)
    {
        auto& body = static_cast<CurlTransfer*>(self)->response.body;
        // Curl delivers the body in pieces of its own choosing, so each call appends. Returning
        // anything other than the size received would make curl abort the transfer.
        body.insert(body.end(), data, data + size * count);
        return size * count;
    }

    static size_t OnHeaderLine(char* data, size_t size, size_t count, void* self)
    {
        // The data is not null-terminated and still carries its line ending, hence a view with an
        // explicit length.
        std::string_view line(data, size * count);
        auto& headers = static_cast<CurlTransfer*>(self)->response.headers;
        // A new status line starts a new reply (after "100 Continue"); only the
        // final reply's headers are kept.
        if (line.starts_with("HTTP/")) {
            headers = {};
            return size * count;
        }
        auto colon = line.find(':');
        // The blank line that ends the headers has no colon and is skipped here.
        if (colon == std::string_view::npos)
            return size * count;
        auto trim = [](std::string_view text) {
            while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
                text.remove_prefix(1);
            while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
                text.remove_suffix(1);
            return text;
        };
        // Splitting at the first colon keeps later ones in the value: "X-Time: 10:30\r\n" is
        // stored as "X-Time" and "10:30".
        headers.Add(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
        return size * count;
    }
};

namespace {

// False when curl could not make a handle for the transfer.
bool Configure(CurlTransfer& transfer, const CurlTransportConfig& config)
{
    const HttpRequest& request = transfer.request;
    CURL* easy = curl_easy_init();
    if (!easy)
        return false;
    // Stored at once, so the transfer's destructor frees the handle whatever happens next.
    transfer.easy = easy;
    // TransferOf reads this pointer back when curl reports the handle as done.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Any other scheme fails with CURLE_UNSUPPORTED_PROTOCOL, which is reported as InvalidRequest.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, which would be unsafe in a process with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 asks for the certificate to match the host name, in addition to the chain check
    // above.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(config.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(config.totalTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, config.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);

    const std::string& method = request.method;
    if (method == "HEAD") {
        // Naming HEAD through CURLOPT_CUSTOMREQUEST alone would leave curl waiting for a body that
        // a HEAD reply does not have.
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method == "GET" && request.body.empty()) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        // POST, PUT and PATCH take the body path even with nothing to send, while a DELETE without
        // a body only changes the method name. A GET that has a body also ends up here.
        bool sendsBody = !request.body.empty() || method == "POST" || method == "PUT" || method == "PATCH";
        if (sendsBody) {
            // The body lives in the transfer, which outlives the easy handle.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            // Curl keeps this pointer and makes no copy. The size set before it lets the body
            // contain zero bytes, where curl would otherwise measure it with strlen.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        }
        // CURLOPT_POSTFIELDS switches the handle to POST, so every other method has to be named
        // explicitly.
        if (method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    // In curl's list syntax "Name:" removes a header and "Name;" sends it with an empty value. A
    // field X-Flag without a value is therefore written as "X-Flag;", while the two entries
    // appended after the loop use the removing form.
    curl_slist* list = nullptr;
    for (const auto& [name, value] : request.headers.fields())
        list = curl_slist_append(list, (value.empty() ? name + ";" : name + ": " + value).c_str());
    // Without this curl waits for "100 Continue" before sending large bodies.
    list = curl_slist_append(list, "Expect:");
    // Otherwise curl labels every body as a URL-encoded form.
    if (!request.headers.Has("Content-Type"))
        list = curl_slist_append(list, "Content-Type:");
    // Curl does not copy the list, so the transfer owns it until the handle has been cleaned up.
    transfer.headerList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    return true;
}

// Gives null when curl cannot return the pointer; the lookup among the running transfers then
// simply finds nothing.
CurlTransfer* TransferOf(CURL* easy)
{
    char* transfer = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer) != CURLE_OK)
        return nullptr;
    return static_cast<CurlTransfer*>(static_cast<void*>(transfer));
}

} // namespace

CurlTransport::CurlTransport(engine::MainThreadQueue& mainThread, CurlTransportConfig config)
    : m_mainThread(mainThread)
    , m_config(std::move(config))
{
    InitialiseCurlOnce();
    m_multi = curl_multi_init();
    if (!m_multi)
        throw std::runtime_error("could not start the HTTP transport: curl_multi_init failed");
    // Started last, because the worker uses the multi handle and the configuration from its first
    // pass.
    m_worker = std::thread([this] { RunWorker(); });
}

CurlTransport::~CurlTransport()
{
    // Joining the worker first means that no thread uses the multi handle any more and that every
    // running transfer has been taken out of it before it is freed.
    Shutdown();
    if (CURLMcode cleaned = curl_multi_cleanup(AsMulti(m_multi)); cleaned != CURLM_OK)
        LogMultiFailure("curl_multi_cleanup", cleaned);
}

void CurlTransport::Send(HttpRequest request, Completion onCompleted)
{
    auto transfer = std::make_unique<CurlTransfer>();
    transfer->request = std::move(request);
    transfer->onCompleted = std::move(onCompleted);
    {
        std::lock_guard lock(m_mutex);
        // Testing the flag and queueing under one lock leaves no gap: a transfer is either queued
        // before the stop, where CancelEverything finds it, or refused below.
        if (!m_stopping) {
            m_waiting.push_back(std::move(transfer));
            WakeWorker();
            return;
        }
    }
    Complete(std::move(transfer),
        HttpResponse::Failure(TransportError::Cancelled, "cancelled: the HTTP transport has shut down"));
}

void CurlTransport::DecodePicture(std::vector<std::uint8_t> bytes, PictureDecoded onDecoded)
{
    RunInBackground([this, bytes = std::move(bytes), onDecoded = std::move(onDecoded)]() mutable {
        DecodedImage image = ImageDecoder::DecodeQuietly(bytes);
        // Only the finished image crosses to the main thread. The decoding runs wherever
        // RunInBackground runs the job, which after a shutdown is the caller's thread.
        if (onDecoded)
            m_mainThread.Post([onDecoded = std::move(onDecoded), image = std::move(image)]() mutable {
                onDecoded(std::move(image));
            });
    });
}

void CurlTransport::RunInBackground(std::function<void()> job)
{
    if (!job)
        return;
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopping) {
            m_jobs.push_back(std::move(job));
            WakeWorker();
            return;
        }
    }
    // After a shutdown the job runs right here, before the call returns. The lock is already
    // released, so the job may itself use the transport, and an exception from it reaches the
    // caller instead of being logged.
    job();
}

// Blocks until the worker has finished its current job, cancelled the transfers and run the jobs
// still queued. A second call finds nothing to join. It must not be called from a job on the
// worker, since a thread cannot join itself.
void CurlTransport::Shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    WakeWorker();
    if (m_worker.joinable())
        m_worker.join();
}

void CurlTransport::WakeWorker()
{
    // Unwoken, the worker still notices at its next poll, at most a poll
    // interval later.
    if (CURLMcode woken = curl_multi_wakeup(AsMulti(m_multi)); woken != CURLM_OK)
        LogMultiFailure("curl_multi_wakeup", woken);
}

void CurlTransport::RunWorker()
{
    auto* multi = AsMulti(m_multi);
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
        }
        StartWaitingTransfers();
        // Curl requires this count but the loop has no use for it: ended transfers are picked up
        // by FinishDoneTransfers.
        int stillRunning = 0;
        // Every error of these two leaves the running transfers unable to
        // progress: they fail rather than wait for a reply that cannot come.
        if (CURLMcode performed = curl_multi_perform(multi, &stillRunning); performed != CURLM_OK) {
            LogMultiFailure("curl_multi_perform", performed);
            FailRunningTransfers(
                TransportError::Other, std::string("transfer failed: ") + curl_multi_strerror(performed));
        }
        FinishDoneTransfers();
        // More jobs waiting only shorten the poll: the transfers get their
        // turn between two of them.
        const bool moreJobs = RunNextJob();
        // With jobs left the poll only looks at the sockets and returns; otherwise it sleeps until
        // there is network activity, a wake-up or the end of the interval.
        const int interval = moreJobs ? 0 : static_cast<int>(m_config.pollInterval.count());
        if (CURLMcode polled = curl_multi_poll(multi, nullptr, 0, interval, nullptr); polled != CURLM_OK) {
            LogMultiFailure("curl_multi_poll", polled);
            FailRunningTransfers(
                TransportError::Other, std::string("transfer failed: ") + curl_multi_strerror(polled));
            // A poll that fails at once would otherwise turn the loop into a spin.
            std::this_thread::sleep_for(m_config.pollInterval);
        }
    }
    CancelEverything();
    // Jobs queued before the stop are still carried out, not dropped. The stop flag keeps new ones
    // out of the queue, so this loop ends.
    while (RunNextJob()) { }
}

void CurlTransport::StartWaitingTransfers()
{
    std::deque<std::unique_ptr<CurlTransfer>> waiting;
    {
        std::lock_guard lock(m_mutex);
        // Taking the whole queue at once keeps the lock short, so Send does not wait while handles
        // are being configured.
        waiting.swap(m_waiting);
    }
    for (auto& transfer : waiting) {
        if (!HeadersAreSafe(transfer->request.headers)) {
            Complete(std::move(transfer),
                HttpResponse::Failure(TransportError::InvalidRequest,
                    "invalid request: a header name is empty or a header contains a line break"));
            continue;
        }
        if (!Configure(*transfer, m_config)) {
            Complete(std::move(transfer),
                HttpResponse::Failure(
                    TransportError::Other, "could not start transfer: curl_easy_init failed"));
            continue;
        }
        CURLMcode added = curl_multi_add_handle(AsMulti(m_multi), transfer->easy);
        if (added != CURLM_OK) {
            Complete(std::move(transfer),
                HttpResponse::Failure(TransportError::Other,
                    std::string("could not start transfer: ") + curl_multi_strerror(added)));
            continue;
        }
        // The transfer's address doubles as its key, matching the pointer that TransferOf recovers
        // from the easy handle.
        CurlTransfer* key = transfer.get();
        m_running.emplace(key, std::move(transfer));
    }
}

void CurlTransport::FinishDoneTransfers()
{
    auto* multi = AsMulti(m_multi);
    int remaining = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &remaining)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // Both values are copied out first, because the message is no longer valid once its handle
        // has been removed from the multi handle.
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        RemoveFromMulti(multi, easy);

        auto it = m_running.find(TransferOf(easy));
        if (it == m_running.end()) {
            engine::LogError("HTTP transport: a finished transfer is not among the running ones");
            continue;
        }
        // Holding the transfer here keeps the easy handle and the error buffer alive while the
        // status and error text are read below.
        std::unique_ptr<CurlTransfer> transfer = std::move(it->second);
        m_running.erase(it);

        HttpResponse response = std::move(transfer->response);
        if (result == CURLE_OK) {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        } else {
            // Zero marks that there is no complete reply, even if a status line had arrived.
            // Headers and body received before the failure stay in the response.
            response.status = 0;
            response.error = ClassifyCurlError(result);
            response.errorText = curl_easy_strerror(result);
            if (transfer->errorBuffer[0] != '\0')
                response.errorText += std::string(": ") + transfer->errorBuffer;
        }
        Complete(std::move(transfer), std::move(response));
    }
}

// Moves only the callback and the response to the main thread. The transfer itself is destroyed on
// the calling thread, so its easy handle must already be out of the multi handle or never have
// been added.
void CurlTransport::Complete(std::unique_ptr<CurlTransfer> transfer, HttpResponse response)
{
    if (!transfer->onCompleted)
        return;
    m_mainThread.Post([onCompleted = std::move(transfer->onCompleted),
                          response = std::move(response)]() mutable { onCompleted(std::move(response)); });
}

// Runs at most one job and tells whether others are waiting: with three queued, successive calls
// return true, true and false. The lock is not held during the job, so jobs can be added
// meanwhile, and the queue is checked again afterwards.
bool CurlTransport::RunNextJob()
{
    std::function<void()> job;
    {
        std::lock_guard lock(m_mutex);
        if (m_jobs.empty())
            return false;
        job = std::move(m_jobs.front());
        m_jobs.pop_front();
    }
    // A job that throws must not take the worker, and every transfer, with it.
    try {
        job();
    } catch (const std::exception& e) {
        engine::LogError(std::string("HTTP transport: a background job failed: ") + e.what());
    } catch (...) {
        engine::LogError("HTTP transport: a background job failed");
    }
    std::lock_guard lock(m_mutex);
    return !m_jobs.empty();
}

void CurlTransport::FailRunningTransfers(TransportError error, const std::string& text)
{
    for (auto& [key, transfer] : m_running) {
        RemoveFromMulti(AsMulti(m_multi), transfer->easy);
        HttpResponse response = std::move(transfer->response);
        response.status = 0;
        response.error = error;
        response.errorText = text;
        // Leaves an empty pointer in the map; the entries are removed together after the loop, so
        // that the iteration stays valid.
        Complete(std::move(transfer), std::move(response));
    }
    m_running.clear();
}

void CurlTransport::CancelEverything()
{
    const std::string text = "cancelled: the HTTP transport shut down before the transfer ended";
    FailRunningTransfers(TransportError::Cancelled, text);

    std::deque<std::unique_ptr<CurlTransfer>> waiting;
    {
        std::lock_guard lock(m_mutex);
        waiting.swap(m_waiting);
    }
    // These were never configured, so there is no curl handle to remove, only a completion to
    // answer.
    for (auto& transfer : waiting)
        Complete(std::move(transfer), HttpResponse::Failure(TransportError::Cancelled, text));
}

} // namespace platform
