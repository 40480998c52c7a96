#pragma once

#include "app/net/APIQuery.h"
#include "app/net/UploadBody.h"
#include "app/net/WebResponseBuilder.h"

#include "platform/http/HttpRequest.h"

#include "engine/Event.h"
#include "engine/Task.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
struct HttpResponse;
}

namespace quorin {

// One transfer of the HTTP client under construction: URL, method, headers,
// upload body and query, with the response cache in front of it. Sent once
// by GetAsync.
class WebRequestBuilder {
public:
    // A GET to `url` with no query, no upload and no error handlers.
    explicit WebRequestBuilder(std::string url);
    // A POST of the audio file at `filePath` as a multipart form. A missing
    // or empty file leaves the builder without a transfer, and sending it
    // then fails.
    WebRequestBuilder(std::string url, std::string filePath);

    WebRequestBuilder(const WebRequestBuilder&) = delete;
    WebRequestBuilder& operator=(const WebRequestBuilder&) = delete;

    WebRequestBuilder& WithMethod(std::string_view method);
    WebRequestBuilder& WithContentType(std::string_view contentType);
    WebRequestBuilder& WithContentType(std::string_view name, std::string_view contentType);
    WebRequestBuilder& WithCustomHeader(std::string_view name, std::string_view value);
    WebRequestBuilder& WithUploader(UploadBody body);
    // An empty text sets no body.
    WebRequestBuilder& WithBody(const std::string& bodyJsonString);

    void SetQuery(std::string name, std::string value);

    // The reply's bytes, from the cache (raising `loadedFromCache`) or from
    // the service. Nothing when the URL is empty or the transfer failed; a
    // failure raises onError first (code 0 for a connection-level failure,
    // else the HTTP status, with the reply's text). Throws RequestFailed when
    // the builder has no transfer.
    engine::Task<std::optional<WebResponseBuilder>> GetAsync(std::function<void()> loadedFromCache);

    // With the query once the request has been sent.
    const std::string& url() const { return m_url; }
    bool hasTransfer() const { return _request.has_value(); }
    std::string method() const;
    std::optional<std::string> header(std::string_view name) const;

    engine::Event<long long, std::string> onError;
    std::optional<std::vector<APIQuery>> query;
    std::string filePath;
    bool canCache { true };

private:
    void BuildQuery();
    void SetUploadHandler();
    std::optional<WebResponseBuilder> GetFromCache();
    std::optional<WebResponseBuilder> CheckResult(platform::HttpResponse response);
    std::string CacheKey() const;

    std::string m_url;
    std::optional<platform::HttpRequest> _request;
    std::optional<UploadBody> _uploadHandler;
};

} // namespace quorin
