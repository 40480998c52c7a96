#pragma once

#include "app/net/UploadBody.h"
#include "app/net/WebRequestBuilder.h"
#include "app/net/WebResponseBuilder.h"

#include "platform/ImageDecoder.h"

#include "engine/Event.h"
#include "engine/Task.h"
#include "engine/Texture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// One call to the service: the transfer under construction, its reply, and
// the error policy that reacts to the service's error texts (restart an
// expired session and re-send a copy, log out a lost login, or pass the
// error on). Built for one call, always owned by a shared_ptr (the policy
// hands copies of itself around), and dropped once its reply is read.
class APIRequest : public std::enable_shared_from_this<APIRequest> {
public:
    // A JSON request. With `useBaseURL` the URL is the sender's base URL,
    // "/" and `url`; otherwise `url` as given.
    APIRequest(std::string url, std::string method, bool useBaseURL);
    // An audio chunk upload to the base URL, "/" and `url`. The chunk index
    // travels as a query value, which the catalogue adds.
    APIRequest(std::string url, std::string filePath, int chunk_index);

    // The copy re-sent after a session restart: same URL (query included),
    // method and body, never cached, its errors handled by `objectToCopy`'s
    // policy.
    static std::shared_ptr<APIRequest> CopyOf(const std::shared_ptr<APIRequest>& objectToCopy);

    // An absent or empty value means the stored recognition session: the
    // start-up initialisation is awaited first.
    engine::Task<void> SetHeader(std::string name, std::optional<std::string> value);
    void SetQuery(std::string name, std::string value);
    void SetContentType(std::string_view name, std::string_view contentType);
    void SetBody(std::string body);
    void SetUploader(UploadBody body);

    // The reply's text, or nothing when the send failed.
    engine::Task<std::optional<std::string>> SendAsync(bool debug);
    // The reply's text: the re-sent copy's when it has one, otherwise this
    // request's own. Saves a fresh cacheable reply in the response cache.
    // Throws RequestFailed when there is no reply.
    std::string GetString();
    // Decodes the reply as a picture off the main thread and hands it over
    // after a frame's updates (ByteExtensions::ConvertToImage); a failed
    // request never calls `onImage`.
    void GetTexture(std::function<void(engine::Texture)> onImage);
    // The same, telling a decoded picture from the fallback.
    void GetPicture(std::function<void(platform::DecodedImage)> onPicture);
    // The recovery of a session opened from another address: obtains a new
    // session (or waits for the request that does) and sends this request's
    // transfer again. Nothing when no such error happened.
    engine::Task<std::optional<std::string>> GetResultAfterError();
    // Completes once no session restart for this request is in progress.
    engine::Task<void> ReloadRSAfterExpired();

    // The error policy, run by the builder for every failed transfer.
    void OnError(long long code, const std::string& message);
    void CatchDifferentIP(long long code, const std::string& message);

    bool IsSuccess() const { return _success; }
    const std::string& url() const { return _requestBuilder->url(); }
    const std::string& method() const { return _method; }
    const WebRequestBuilder& requestBuilder() const { return *_requestBuilder; }
    // GetString would give a reply: the copy's or this request's own.
    bool hasResponse() const
    {
        return _responseBuilder.has_value()
            || (sessionExpiredRequester && sessionExpiredRequester->_responseBuilder.has_value());
    }

    engine::Event<> onCompleted;
    engine::Event<double, std::string> onError;
    engine::Event<> onLoadedFromCache;
    bool canCache { true };
    bool allowErrorAction { true };
    bool isFileRequest { false };
    bool sessionIsExpired { false };
    std::shared_ptr<APIRequest> sessionExpiredRequester;
    bool changePasswordRequest { false };
    // The reply carries a credential (a user key, a session): the log says
    // only how long it is.
    bool replyHoldsCredentials { false };

private:
    struct CopyTag { };
    explicit APIRequest(CopyTag);

    void AttachJsonErrorPolicy(WebRequestBuilder& builder, const std::weak_ptr<APIRequest>& policyOwner);
    void StartSessionRestart();
    void SaveInCache(const WebResponseBuilder& response);
    std::string CacheKey() const;
    void LogReply(const std::string& text, bool debug) const;

    std::unique_ptr<WebRequestBuilder> _requestBuilder;
    std::optional<WebResponseBuilder> _responseBuilder;
    std::string _method;
    bool _success { true };
    bool _waitDueError { false };
    std::optional<UploadBody> _uploadHandler;
    std::string _body;
    int _sessionRestarts { 0 };
};

} // namespace quorin
