/*
 * Collects the parts of a request and then performs the transfer. The With... calls and SetQuery
 * only store values; GetAsync attaches the body, completes the URL with the query, looks in the
 * cache under that URL and, on a miss, sends a copy of the request through the installed
 * ServiceConnection. CheckResult turns the reply into a response or raises onError. GetAsync does
 * not save a fetched reply itself, and it must run only once per builder, because the query is
 * appended to m_url for good.
 */
#include "app/net/WebRequestBuilder.h"

#include "app/net/AudioUploadBody.h"
#include "app/net/Cache.h"
#include "app/net/RequestContext.h"
#include "app/net/RequestFailed.h"
#include "app/net/ServiceConnection.h"

#include "platform/http/HttpResponse.h"
#include "platform/http/HttpTransport.h"

#include "engine/TaskCompletion.h"

namespace quorin {

WebRequestBuilder::WebRequestBuilder(std::string url)
    : m_url(std::move(url))
    , _request(platform::HttpRequest {})
{
    _request->url = m_url;
}

WebRequestBuilder::WebRequestBuilder(std::string url, std::string path)
    : filePath(std::move(path))
    , m_url(std::move(url))
{
    std::optional<UploadBody> body = AudioUploadBody(filePath);
    // _request stays empty here, so the later With... calls skip the method and headers, and
    // GetAsync throws RequestFailed.
    if (!body)
        return;
    _request.emplace();
    _request->method = "POST";
    _request->url = m_url;
    _request->headers.Set("Accept", "application/json");
    _uploadHandler = std::move(body);
}

WebRequestBuilder& WebRequestBuilder::WithMethod(std::string_view method)
{
    if (_request)
        _request->method = std::string(method);
    return *this;
}

WebRequestBuilder& WebRequestBuilder::WithContentType(std::string_view contentType)
{
    return WithContentType("Content-Type", contentType);
}

WebRequestBuilder& WebRequestBuilder::WithContentType(std::string_view name, std::string_view contentType)
{
    return WithCustomHeader(name, contentType);
}

WebRequestBuilder& WebRequestBuilder::WithCustomHeader(std::string_view name, std::string_view value)
{
    if (_request)
        _request->headers.Set(name, value);
    return *this;
}

WebRequestBuilder& WebRequestBuilder::WithUploader(UploadBody body)
{
    _uploadHandler = std::move(body);
    return *this;
}

WebRequestBuilder& WebRequestBuilder::WithBody(const std::string& bodyJsonString)
{
    // An empty text leaves an upload set earlier in place; otherwise the last call of WithBody or
    // WithUploader wins.
    if (!bodyJsonString.empty())
        _uploadHandler = UploadBody { { bodyJsonString.begin(), bodyJsonString.end() }, {} };
    return *this;
}

void WebRequestBuilder::SetQuery(std::string name, std::string value)
{
    if (!query)
        query.emplace();
    query->push_back({ std::move(name), std::move(value) });
}

std::string WebRequestBuilder::method() const
{
    return _request ? _request->method : std::string();
}

std::optional<std::string> WebRequestBuilder::header(std::string_view name) const
{
    return _request ? _request->headers.Get(name) : std::nullopt;
}

// Keys and values go in as given: the callers pass digits, identifiers and
// time values only. An existing but empty list leaves the URL ending in "?".
void WebRequestBuilder::BuildQuery()
{
    if (!query)
        return;
    std::string built = m_url + "?";
    for (std::size_t i = 0; i < query->size(); ++i) {
        if (i > 0)
            built += "&";
        built += (*query)[i].key + "=" + (*query)[i].value;
    }
    if (built.ends_with('&'))
        built.pop_back();
    // Both copies of the URL must change: CacheKey reads m_url, while the transfer uses _request.
    // With a=1 and b=2 the URL gains "?a=1&b=2".
    m_url = std::move(built);
    _request->url = m_url;
}

void WebRequestBuilder::SetUploadHandler()
{
    if (!_uploadHandler)
        return;
    _request->body = _uploadHandler->bytes;
    if (!_uploadHandler->contentType.empty())
        _request->headers.Set("Content-Type", _uploadHandler->contentType);
}

std::string WebRequestBuilder::CacheKey() const
{
    return m_url + "_" + RequestContext::Current().CurrentLocale();
}

std::optional<WebResponseBuilder> WebRequestBuilder::GetFromCache()
{
    if (!canCache)
        return std::nullopt;
    std::optional<Cache::Bytes> cached = Cache::Instance().Get(CacheKey());
    if (!cached)
        return std::nullopt;
    WebResponseBuilder response;
    response.Build(std::move(*cached));
    response.isRequestLoadedFromCache = true;
    return response;
}

std::optional<WebResponseBuilder> WebRequestBuilder::CheckResult(platform::HttpResponse response)
{
    // Tested before the status, so that a connection-level failure is reported with code 0.
    if (response.transportFailed()) {
        // The reply's own text says more when there is one; without it the
        // transport's reason is all the user can be told.
        std::string text = response.body.empty() ? response.errorText : response.bodyText();
        if (onError.Count() > 0)
            onError.Invoke(0, std::move(text));
        return std::nullopt;
    }
    // Any status below 400 counts as a success: 399 gives a response, while 400 raises onError
    // with that number.
    if (response.status >= 400) {
        if (onError.Count() > 0)
            onError.Invoke(response.status, response.bodyText());
        return std::nullopt;
    }
    WebResponseBuilder built;
    built.Build(std::move(response.body));
    return built;
}

engine::Task<std::optional<WebResponseBuilder>> WebRequestBuilder::GetAsync(
    std::function<void()> loadedFromCache)
{
    // Tested before the missing transfer, so an empty URL ends quietly even when there is no
    // upload body either.
    if (m_url.empty())
        co_return std::nullopt;
    if (!_request)
        throw RequestFailed(
            "no upload body for " + m_url + ": the file " + filePath + " is missing or empty");
    // The query must be in m_url before GetFromCache runs; otherwise requests that differ only in
    // their query would share one cache entry.
    SetUploadHandler();
    BuildQuery();
    if (std::optional<WebResponseBuilder> cached = GetFromCache()) {
        if (loadedFromCache)
            loadedFromCache();
        co_return cached;
    }

    const ServiceConnection& connection = ServiceConnection::Current();
    // The CA file goes on this copy, which is moved into Send, so _request keeps its method and
    // headers for the accessors.
    platform::HttpRequest transfer = *_request;
    transfer.caFile = connection.caFile();
    engine::TaskCompletion<platform::HttpResponse> completion;
    auto reply = completion.task();
    connection.transport().Send(std::move(transfer),
        [completion](platform::HttpResponse response) { completion.SetResult(std::move(response)); });
    // The builder must stay alive until the reply arrives, because CheckResult then reads onError.
    co_return CheckResult(co_await std::move(reply));
}

} // namespace quorin
