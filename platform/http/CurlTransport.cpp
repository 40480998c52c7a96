/*
 * Carries out HTTP requests on one worker thread with libcurl's multi interface. Send queues a
 * transfer and wakes the worker, which configures it, drives the running transfers together and
 * hands each outcome to Complete, which posts the callback to the main thread queue. The mutex
 * guards m_waiting and m_stopping, while m_running is touched by the worker alone and needs no
 * lock. Shutdown makes the worker cancel what is left and waits for it to end.
 */
#include "platform/http/CurlTransport.h"

#include "engine/MainThreadQueue.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace platform {
namespace {

// curl's global setup has to come before its other use, and more than one transport may be made,
// so it runs once per process.
void InitialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* AsMulti(void* multi)
{
    return static_cast<CURLM*>(multi);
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
            // A colon in the name would move the split between name and value.
            return field.first.empty() || HasLineBreak(field.first) || HasLineBreak(field.second)
                || field.first.find(':') != std::string::npos;
        });
}

// Reduces curl's codes to a few kinds. Errors while sending or receiving count as a failed
// connection, even if it had been open for a while. Codes not listed become Other; curl's own text
// still reaches the response through FinishDoneTransfers.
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

// One request from Send to its callback: the request, the reply so far and the curl objects that
// point into them. It must keep its address once configured, since curl holds raw pointers to it;
// moving the unique_ptr that owns it does not change that address.
struct CurlTransfer {
    HttpRequest request;
    HttpTransport::Completion onCompleted;
    HttpResponse response;
    CURL* easy { nullptr };
    curl_slist* headerList { nullptr };
    char errorBuffer[CURL_ERROR_SIZE] {};

    // This body runs before the members are destroyed, so the easy handle goes while the request
    // body, error buffer and header list it points to still exist.
    ~CurlTransfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        if (headerList)
            curl_slist_free_all(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self)
    {
        auto& body = static_cast<CurlTransfer*>(self)->response.body;
        body.insert(body.end(), data, data + size * count);
        // curl aborts the transfer when the count returned differs from what it passed in.
        return size * count;
    }

    static size_t OnHeaderLine(char* data, size_t size, size_t count, void* self)
    {
        std::string_view line(data, size * count);
        auto& headers = static_cast<CurlTransfer*>(self)->response.headers;
        // A new status line starts a new reply (after "100 Continue"); only the
        // final reply's headers are kept.
        if (line.starts_with("HTTP/")) {
            headers = {};
            return size * count;
        }
        auto colon = line.find(':');
        // The blank line that ends the headers has no colon and is passed over here.
        if (colon == std::string_view::npos)
            return size * count;
        auto trim = [](std::string_view text) {
            while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
                text.remove_prefix(1);
            while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
                text.remove_suffix(1);
            return text;
        };
        headers.Add(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
        return size * count;
    }
};

namespace {

void Configure(CurlTransfer& transfer, const CurlTransportConfig& config)
{
    const HttpRequest& request = transfer.request;
    CURL* easy = curl_easy_init();
    transfer.easy = easy;
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for timeouts, which do not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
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
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method == "GET" && request.body.empty()) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        // PUT with a body goes out as curl's POST under the name PUT; DELETE without one is curl's
        // default GET under the name DELETE. A GET that has a body also takes this branch.
        bool sendsBody = !request.body.empty() || method == "POST" || method == "PUT" || method == "PATCH";
        if (sendsBody) {
            // The body lives in the transfer, which outlives the easy handle.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        }
        if (method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    curl_slist* list = nullptr;
    // A header without a value is written as "Name;" for curl, since "Name:" would remove the
    // header instead.
    for (const auto& [name, value] : request.headers.fields())
        list = curl_slist_append(list, (value.empty() ? name + ";" : name + ": " + value).c_str());
    // Without this curl waits for "100 Continue" before sending large bodies.
    list = curl_slist_append(list, "Expect:");
    // Otherwise curl labels every body as a URL-encoded form.
    if (!request.headers.Has("Content-Type"))
        list = curl_slist_append(list, "Content-Type:");
    // curl reads the list during the transfer without copying it, so the transfer keeps it and
    // frees it after the handle.
    transfer.headerList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
}

} // namespace

CurlTransport::CurlTransport(engine::MainThreadQueue& mainThread, CurlTransportConfig config)
    : m_mainThread(mainThread)
    , m_config(std::move(config))
{
    InitialiseCurlOnce();
    m_multi = curl_multi_init();
    // Started last, as the worker uses the multi handle and the config at once.
    m_worker = std::thread([this] { RunWorker(); });
}

CurlTransport::~CurlTransport()
{
    // The worker must have ended before the multi handle it drives is freed; by then it has also
    // detached its running easy handles.
    Shutdown();
    curl_multi_cleanup(AsMulti(m_multi));
}

void CurlTransport::Send(HttpRequest request, Completion onCompleted)
{
    auto transfer = std::make_unique<CurlTransfer>();
    transfer->request = std::move(request);
    transfer->onCompleted = std::move(onCompleted);
    {
        // The check of m_stopping and the queueing share one lock. The worker empties the queue
        // for the last time after the flag is set, so no request can slip in behind it.
        std::lock_guard lock(m_mutex);
        if (!m_stopping) {
            m_waiting.push_back(std::move(transfer));
            curl_multi_wakeup(AsMulti(m_multi));
            return;
        }
    }
    Complete(std::move(transfer),
        HttpResponse::Failure(TransportError::Cancelled, "cancelled: the HTTP transport has shut down"));
}

void CurlTransport::Shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    curl_multi_wakeup(AsMulti(m_multi));
    // After a first call the thread is no longer joinable, so the destructor can call this again.
    if (m_worker.joinable())
        m_worker.join();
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
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        FinishDoneTransfers();
        // Sleeps until there is traffic, a wake-up comes or the interval ends. curl remembers a
        // wake-up sent before the poll, so a request queued just after StartWaitingTransfers does
        // not wait out the interval.
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(m_config.pollInterval.count()), nullptr);
    }
    CancelEverything();
}

void CurlTransport::StartWaitingTransfers()
{
    std::deque<std::unique_ptr<CurlTransfer>> waiting;
    {
        std::lock_guard lock(m_mutex);
        // Takes the whole queue at once, so Send is not held up while handles are configured.
        waiting.swap(m_waiting);
    }
    for (auto& transfer : waiting) {
        if (!HeadersAreSafe(transfer->request.headers)) {
            Complete(std::move(transfer),
                HttpResponse::Failure(TransportError::InvalidRequest,
                    "invalid request: a header name is empty or a header contains a line break"));
            continue;
        }
        Configure(*transfer, m_config);
        CURL* easy = transfer->easy;
        CURLMcode added = curl_multi_add_handle(AsMulti(m_multi), easy);
        if (added != CURLM_OK) {
            Complete(std::move(transfer),
                HttpResponse::Failure(TransportError::Other,
                    std::string("could not start transfer: ") + curl_multi_strerror(added)));
            continue;
        }
        m_running.push_back(std::move(transfer));
    }
}

void CurlTransport::FinishDoneTransfers()
{
    auto* multi = AsMulti(m_multi);
    int remaining = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &remaining)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // Handle and result are copied first, as the message is no longer valid once the handle is
        // removed.
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        curl_multi_remove_handle(multi, easy);

        auto it = std::find_if(m_running.begin(), m_running.end(),
            [&](const std::unique_ptr<CurlTransfer>& transfer) { return transfer->easy == easy; });
        if (it == m_running.end())
            continue;
        // Moved out before the erase, which would otherwise destroy the transfer and the easy
        // handle still needed below.
        std::unique_ptr<CurlTransfer> transfer = std::move(*it);
        m_running.erase(it);

        HttpResponse response = std::move(transfer->response);
        // Success means that a reply came in, whatever its status: a 404 takes this branch and is
        // reported as status 404.
        if (result == CURLE_OK) {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        } else {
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

// Posts the callback together with the response and lets the transfer die here, on the calling
// thread. Without a callback the response is dropped.
void CurlTransport::Complete(std::unique_ptr<CurlTransfer> transfer, HttpResponse response)
{
    if (!transfer->onCompleted)
        return;
    m_mainThread.Post([onCompleted = std::move(transfer->onCompleted),
                          response = std::move(response)]() mutable { onCompleted(std::move(response)); });
}

void CurlTransport::CancelEverything()
{
    const std::string text = "cancelled: the HTTP transport shut down before the transfer ended";
    for (auto& transfer : m_running) {
        // The handle has to leave the multi handle before Complete destroys it with its transfer.
        curl_multi_remove_handle(AsMulti(m_multi), transfer->easy);
        HttpResponse response = std::move(transfer->response);
        response.status = 0;
        response.error = TransportError::Cancelled;
        response.errorText = text;
        Complete(std::move(transfer), std::move(response));
    }
    m_running.clear();

    // m_stopping is already set, so Send adds nothing to the queue after this swap.
    std::deque<std::unique_ptr<CurlTransfer>> waiting;
    {
        std::lock_guard lock(m_mutex);
        waiting.swap(m_waiting);
    }
    for (auto& transfer : waiting)
        Complete(std::move(transfer), HttpResponse::Failure(TransportError::Cancelled, text));
}

} // namespace platform
