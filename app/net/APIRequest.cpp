/*
 * Carries one service call from its URL to its reply. The constructors prepare a transfer and hook
 * its errors to this object; the setters fill it before SendAsync, which stores the response that
 * GetString, GetTexture and GetPicture read and cache. A lost session is recovered in two ways:
 * OnError has RequestContext resend a copy, whose reply GetString then prefers, while
 * CatchDifferentIP marks the request so that GetResultAfterError can rebuild and send it itself.
 * ReloadRSAfterExpired waits for the first of these to end.
 */
#include "app/net/APIRequest.h"

#include "app/net/APIRequester.h"
#include "app/net/ByteExtensions.h"
#include "app/net/Cache.h"
#include "app/net/PipelineConfig.h"
#include "app/net/RequestContext.h"
#include "app/net/RequestFailed.h"

#include "engine/Delay.h"
#include "engine/Log.h"

#include <algorithm>

namespace quorin {
namespace {

// Failures are told apart by these parts of the message, not by the code, and the match is
// case-sensitive.
constexpr std::string_view sessionExpiredText = "Session expired";
constexpr std::string_view differentAddressText = "Recognition session initiated from IP different than";
constexpr std::string_view lostProfileText = "Can't return the authenticated UserProfile";
constexpr std::string_view noProfileText = "No UserProfile authenticated on that RecognitionSession";
constexpr std::string_view wrongPasswordText = "Wrong password";

bool Contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// Pictures and other binary replies would only garble the log.
bool LooksLikeText(const std::string& text)
{
    // The cast matters where char is signed: bytes from 0x80 up would turn negative and UTF-8
    // letters would count as binary.
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && c != '\n' && c != '\r' && c != '\t';
    });
}

} // namespace

APIRequest::APIRequest(std::string url, std::string method, bool useBaseURL)
    : _method(std::move(method))
{
    // With useBaseURL the url is relative and must not start with a slash of its own; otherwise it
    // must be complete.
    std::string fullUrl = useBaseURL ? APIRequester::Instance()._baseUrl + "/" + url : std::move(url);
    _requestBuilder = std::make_unique<WebRequestBuilder>(std::move(fullUrl));
    _requestBuilder->WithContentType("application/json").WithMethod(_method);
    // A plain this will do because the request owns the builder, and no weak pointer to it can be
    // had inside a constructor.
    _requestBuilder->onError.Add(
        [this](long long code, const std::string& message) { OnError(code, message); });
    _requestBuilder->onError.Add(
        [this](long long code, const std::string& message) { CatchDifferentIP(code, message); });
}

// A file upload, sent as POST. It has no different-address handler, so such an error does not mark
// it for GetResultAfterError.
APIRequest::APIRequest(std::string url, std::string filePath, int /*chunk_index*/)
    : isFileRequest(true)
    , _method("POST")
{
    _requestBuilder = std::make_unique<WebRequestBuilder>(
        APIRequester::Instance()._baseUrl + "/" + url, std::move(filePath));
    _requestBuilder->onError.Add(
        [this](long long code, const std::string& message) { OnError(code, message); });
}

APIRequest::APIRequest(CopyTag) { }

// Lets policyOwner judge the builder's errors. The weak pointers do not keep that request alive,
// and once it is gone the errors are ignored.
void APIRequest::AttachJsonErrorPolicy(
    WebRequestBuilder& builder, const std::weak_ptr<APIRequest>& policyOwner)
{
    builder.onError.Add([policyOwner](long long code, const std::string& message) {
        if (auto owner = policyOwner.lock())
            owner->OnError(code, message);
    });
    builder.onError.Add([policyOwner](long long code, const std::string& message) {
        if (auto owner = policyOwner.lock())
            owner->CatchDifferentIP(code, message);
    });
}

// Builds the request that is resent in the source's place. Its errors go to the source, so a
// session lost again counts against the source's restart limit instead of starting a new count.
// Headers set with SetHeader are not copied, so the lost session's ID does not travel along.
std::shared_ptr<APIRequest> APIRequest::CopyOf(const std::shared_ptr<APIRequest>& source)
{
    auto copy = std::shared_ptr<APIRequest>(new APIRequest(CopyTag {}));
    const std::weak_ptr<APIRequest> policyOwner = source;
    copy->_method = source->_method;
    copy->allowErrorAction = true;
    copy->_success = true;
    copy->sessionIsExpired = true;
    copy->isFileRequest = source->isFileRequest;
    copy->onLoadedFromCache = source->onLoadedFromCache;
    copy->replyHoldsCredentials = source->replyHoldsCredentials;
    if (source->isFileRequest) {
        copy->_requestBuilder
            = std::make_unique<WebRequestBuilder>(source->url(), source->_requestBuilder->filePath);
        copy->_requestBuilder->onError.Add([policyOwner](long long code, const std::string& message) {
            if (auto owner = policyOwner.lock())
                owner->OnError(code, message);
        });
    } else {
        copy->_requestBuilder = std::make_unique<WebRequestBuilder>(source->url());
        copy->_requestBuilder->WithContentType("application/json").WithMethod(copy->_method);
        copy->AttachJsonErrorPolicy(*copy->_requestBuilder, policyOwner);
    }
    if (!source->_body.empty())
        copy->SetBody(source->_body);
    if (source->_uploadHandler)
        copy->SetUploader(*source->_uploadHandler);
    // The copy saves nothing itself; the source's GetString caches the copy's reply if the source
    // may cache.
    copy->canCache = false;
    return copy;
}

// A missing or empty value stands for the recognition session's ID, which is read only once the
// session is initialized. The caller must therefore await this before sending.
engine::Task<void> APIRequest::SetHeader(std::string name, std::optional<std::string> value)
{
    if (!value || value->empty()) {
        co_await RequestContext::Current().InitializeSession();
        value = RequestContext::Current().RecognitionSessionId();
    }
    _requestBuilder->WithCustomHeader(name, *value);
}

void APIRequest::SetQuery(std::string name, std::string value)
{
    _requestBuilder->SetQuery(std::move(name), std::move(value));
}

void APIRequest::SetContentType(std::string_view name, std::string_view contentType)
{
    _requestBuilder->WithContentType(name, contentType);
}

void APIRequest::SetBody(std::string body)
{
    // Kept beside the builder so that CopyOf and GetResultAfterError can fill a new transfer with
    // it.
    _body = std::move(body);
    _requestBuilder->WithBody(_body);
}

void APIRequest::SetUploader(UploadBody body)
{
    // Has to be a copy, since the next line moves the body into the builder.
    _uploadHandler = body;
    _requestBuilder->WithUploader(std::move(body));
}

void APIRequest::LogReply(const std::string& text, bool debug) const
{
    // A binary reply, or one with credentials, is logged by its size alone, such as "<512 bytes>".
    std::string shown = LooksLikeText(text) && !replyHoldsCredentials
        ? text
        : "<" + std::to_string(text.size()) + " bytes>";
    if (shown.size() > PipelineConfig::loggedReplyCharacters) {
        shown.resize(PipelineConfig::loggedReplyCharacters);
        shown += "...";
    }
    if (debug)
        engine::LogError(shown);
    engine::LogInfo("URL " + url() + " , has response = " + shown);
}

engine::Task<std::optional<std::string>> APIRequest::SendAsync(bool debug)
{
    engine::LogInfo("calling url " + url());
    // Passed on at sending, so a change to canCache after construction still counts.
    _requestBuilder->canCache = canCache;
    _responseBuilder = co_await _requestBuilder->GetAsync([this] { onLoadedFromCache.Invoke(); });
    _success = _responseBuilder.has_value();
    // Without a response the caller gets nothing and onCompleted does not fire.
    if (!_responseBuilder)
        co_return std::nullopt;
    onCompleted.Invoke();
    LogReply(ByteExtensions::ConvertToString(_responseBuilder->mResultBuffer), debug);
    // This also puts the reply in the cache.
    co_return GetString();
}

std::string APIRequest::CacheKey() const
{
    // One URL has an entry for each locale, so a lookup after a language change does not find
    // replies saved under the old one.
    return url() + "_" + RequestContext::Current().CurrentLocale();
}

void APIRequest::SaveInCache(const WebResponseBuilder& response)
{
    if (canCache && !response.isRequestLoadedFromCache)
        Cache::Instance().Save(CacheKey(), response.mResultBuffer);
}

// The resent copy's reply goes before this request's own. With neither there it throws, whereas
// GetTexture and GetPicture return quietly.
std::string APIRequest::GetString()
{
    const WebResponseBuilder* response = nullptr;
    if (sessionExpiredRequester && sessionExpiredRequester->_responseBuilder)
        response = &*sessionExpiredRequester->_responseBuilder;
    else if (_responseBuilder)
        response = &*_responseBuilder;
    if (!response)
        throw RequestFailed("no reply from " + url());
    SaveInCache(*response);
    return ByteExtensions::ConvertToString(response->mResultBuffer);
}

void APIRequest::GetTexture(std::function<void(engine::Texture)> onImage)
{
    // The callback is not run in this case, so a caller must not wait for it.
    if (!_success || !_responseBuilder)
        return;
    SaveInCache(*_responseBuilder);
    ByteExtensions::ConvertToImage(_responseBuilder->mResultBuffer, std::move(onImage));
}

void APIRequest::GetPicture(std::function<void(platform::DecodedImage)> onPicture)
{
    if (!_success || !_responseBuilder)
        return;
    SaveInCache(*_responseBuilder);
    ByteExtensions::DecodePicture(_responseBuilder->mResultBuffer, std::move(onPicture));
}

engine::Task<std::optional<std::string>> APIRequest::GetResultAfterError()
{
    if (!_waitDueError)
        co_return std::nullopt;
    // The flag is shared through the context: the first request to get here fetches the session
    // and the others poll until it is done, so several failures at once lead to one fetch.
    if (RequestContext::Current().GettingNewRecognition()) {
        while (RequestContext::Current().GettingNewRecognition())
            co_await engine::Delay { PipelineConfig::differentAddressPoll };
    } else {
        RequestContext::Current().GettingNewRecognition() = true;
        try {
            co_await RequestContext::Current().GetRecognitionSession();
        } catch (...) {
            // Left set, the flag would keep the waiting requests polling.
            RequestContext::Current().GettingNewRecognition() = false;
            throw;
        }
        RequestContext::Current().GettingNewRecognition() = false;
    }

    // The rebuilt transfer has no error policy of its own: if it fails too,
    // this request simply has no reply.
    auto rebuilt = std::make_unique<WebRequestBuilder>(url());
    rebuilt->WithContentType("application/json").WithMethod(_method);
    if (!_body.empty())
        rebuilt->WithBody(_body);
    else if (_uploadHandler)
        rebuilt->WithUploader(*_uploadHandler);
    // Read only now, so that the header carries the new session's ID.
    rebuilt->WithCustomHeader("recognition_session", RequestContext::Current().RecognitionSessionId());
    _requestBuilder = std::move(rebuilt);
    // A second call then returns nothing, as the rebuilt transfer has no handler to set the mark
    // again.
    _waitDueError = false;
    _success = true;
    co_return co_await SendAsync(false);
}

engine::Task<void> APIRequest::ReloadRSAfterExpired()
{
    // Ends when the callback in StartSessionRestart clears the flag; there is no time limit.
    while (sessionIsExpired)
        co_await engine::Delay { PipelineConfig::sessionRestartPoll };
}

void APIRequest::StartSessionRestart()
{
    // Set before the reload starts, so that a callback arriving at once is not overwritten, which
    // would leave ReloadRSAfterExpired waiting.
    sessionIsExpired = true;
    ++_sessionRestarts;
    RequestContext& context = RequestContext::Current();
    context.RemoveRecognitionSession();
    // Needs the request to be held by a shared_ptr; otherwise shared_from_this throws.
    std::shared_ptr<APIRequest> copy = CopyOf(shared_from_this());
    // Stored before the reload, because the callback compares it with its own copy.
    sessionExpiredRequester = copy;
    std::weak_ptr<APIRequest> self = weak_from_this();
    context.OnErrorSessionReload(copy, [self, copy](std::shared_ptr<APIRequest> resent) {
        auto request = self.lock();
        // A later restart of the same request replaced the copy: that one
        // decides when the wait ends.
        if (!request || request->sessionExpiredRequester != copy)
            return;
        // With nothing resent the copy is dropped, and GetString falls back to this request's own
        // response or throws.
        if (!resent)
            request->sessionExpiredRequester.reset();
        request->sessionIsExpired = false;
    });
}

void APIRequest::OnError(long long code, const std::string& message)
{
    // A failed call also drops the reply cached for its URL and locale.
    Cache::Instance().Erase(CacheKey());
    engine::LogError(url() + "\n<b><color=red>Error: " + std::to_string(code) + "</color></b>\n" + message);

    const bool sessionLost = Contains(message, sessionExpiredText) || Contains(message, differentAddressText);
    // Once the limit is reached, the same message no longer restarts the session and goes on to
    // the checks below, so it can reach onError instead of looping.
    if (sessionLost && _sessionRestarts < PipelineConfig::maxSessionRestartsPerRequest) {
        StartSessionRestart();
        return;
    }
    if (Contains(message, lostProfileText) || Contains(message, noProfileText)) {
        RequestContext::Current().LoggedOutByError();
        return;
    }
    // Two cases stay silent: a wrong password during a password change, and any remaining error
    // when allowErrorAction is off.
    if ((Contains(message, wrongPasswordText) && changePasswordRequest) || !allowErrorAction)
        return;
    onError.Invoke(static_cast<double>(code), message);
}

void APIRequest::CatchDifferentIP(long long, const std::string& message)
{
    // Only leaves a mark; fetching the session and sending again wait until GetResultAfterError is
    // called.
    if (Contains(message, differentAddressText))
        _waitDueError = true;
}

} // namespace quorin
