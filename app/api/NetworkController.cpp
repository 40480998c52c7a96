#include "app/api/NetworkController.h"

#include "app/api/NetworkConfig.h"
#include "app/api/QuorinEndPoints.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/base/Manager.h"
#include "app/base/MaskedSecret.h"
#include "app/base/PopUpsController.h"
#include "app/base/ProcessReset.h"
#include "app/net/APIRequester.h"
#include "app/net/Cache.h"

#include "engine/Delay.h"
#include "engine/Log.h"
#include "engine/Spawn.h"

#include <algorithm>

namespace quorin {
namespace {

const ProcessReset forgetStart("NetworkController", [] {
    NetworkController::isRSInitialized = false;
    NetworkController::isInitializeCalled = false;
});

const std::string successLine = "<b><color=#4BFF00>network controller successfully initialized</color></b>";

std::string SessionLine()
{
    return "\n<b>Recognition session ID:</b> "
        + MaskedSecret(EnvironmentDataManager::getRecognitionSessionID());
}

// The reply as a record, or nothing when there is no reply or it is not one.
template <DataSchemes::WireRecord Record> std::optional<Record> ReadReply(APIRequest& request)
{
    if (!request.hasResponse())
        return std::nullopt;
    try {
        return DataSchemes::Parse<Record>(request.GetString());
    } catch (const DataSchemes::RecordFormatError& error) {
        // A malformed reply is logged and then counts as no reply, so InitializeOnce fails its
        // round and Initialize tries again.
        engine::LogError(error.what());
        return std::nullopt;
    }
}

} // namespace

NetworkController::NetworkController(Manager& manager)
    : Controller(manager, typeid(NetworkController))
{
    APIRequester::Instance().Initialize(QuorinEndPoints::API_URL(), std::nullopt);
}

std::string NetworkController::GetBaseURL() const
{
    return APIRequester::Instance()._baseUrl;
}

std::string NetworkController::UserKeyUrl() const
{
    return GetBaseURL() + "/user_keys";
}

void NetworkController::ListenToRequester()
{
    // Both start paths call this; a second handler would raise onError twice for one error.
    if (_listeningToRequester)
        return;
    _listeningToRequester = true;
    APIRequester::Instance().onError.Add(
        [this](double code, const std::string& message) { DisplayError(code, message); });
}

PopUpsController* NetworkController::PopUps() const
{
    return manager().FindController<PopUpsController>();
}

engine::Task<void> NetworkController::Initialize()
{
    if (isInitializeCalled)
        co_return;
    isInitializeCalled = true;
    ListenToRequester();
    auto pause = std::chrono::duration_cast<std::chrono::milliseconds>(NetworkConfig::firstInitializeRetry);
    for (;;) {
        bool over = false;
        try {
            over = co_await InitializeOnce();
        } catch (const std::exception& error) {
            engine::LogError(std::string("Initializing Quorin failed: ") + error.what());
        }
        if (over)
            co_return;
        engine::LogWarning("Starting without the service; trying again in "
            + std::to_string(std::chrono::duration<double>(pause).count()) + " s");
        co_await engine::Delay { pause };
        pause = std::min(pause * 2,
            std::chrono::duration_cast<std::chrono::milliseconds>(NetworkConfig::longestInitializeRetry));
    }
}

engine::Task<bool> NetworkController::InitializeOnce()
{
    std::shared_ptr<APIRequest> request = co_await QuorinEndPoints::PostUserKey();
    // A start whose key comes from the cache is not the first one.
    request->onLoadedFromCache.Add([this] { onUserKeyFromCache.Invoke(); });
    engine::LogInfo("Initializing Quorin. Sending Post User Key Request...");
    co_await APIRequester::Instance().SendRequestWithoutValidations(request);
    const std::optional<DataSchemes::UserKeyData> key = ReadReply<DataSchemes::UserKeyData>(*request);
    if (!key)
        co_return false;
    EnvironmentDataManager::setUserKey(key->guid.value_or(""));
    if (EnvironmentDataManager::getUserKey().empty()) {
        engine::LogError("Could not load user key");
        co_return false;
    }
    const bool hasSession = co_await GetRecognitionSession();
    if (hasSession)
        engine::LogInfo(successLine + SessionLine());
    co_return hasSession || _mustUpgrade;
}

engine::Task<void> NetworkController::InitializeFromUrlChange()
{
    switchingService = true;
    // Every way out, a failure included, lets the requests that wait go.
    struct SwitchDone {
        bool& switching;
        ~SwitchDone() { switching = false; }
    } done { switchingService };
    ListenToRequester();
    engine::LogInfo("Sending User Key Request from URL change.");
    if (!EnvironmentDataManager::getUserKey().empty()) {
        engine::LogInfo("Setting UK from persistence");
    } else {
        std::shared_ptr<APIRequest> request = co_await QuorinEndPoints::PostUserKey();
        co_await APIRequester::Instance().SendRequestWithoutValidations(request);
        const std::string reply = request->hasResponse() ? request->GetString() : std::string();
        if (reply.empty()) {
            if (PopUpsController* popUps = PopUps())
                popUps->onError.Invoke(-1, "CHECK YOUR URL");
            co_return;
        }
        EnvironmentDataManager::setUserKey(
            DataSchemes::Parse<DataSchemes::UserKeyData>(reply).guid.value_or(""));
    }
    engine::LogInfo("Retrieved User Key from URL change with value "
        + MaskedSecret(EnvironmentDataManager::getUserKey()) + ".");
    isRSInitialized = false;
    const bool hasSession = co_await GetRecognitionSession();
    if (hasSession)
        engine::LogInfo(successLine + SessionLine());
}

engine::Task<bool> NetworkController::GetRecognitionSession()
{
    // Three sources in order: the flag of this process, the stored session, then the service. Only
    // the last one costs a request, so a renewal reaches the service only if the stored session no
    // longer answers.
    if (isRSInitialized) {
        engine::LogInfo("is initialized = true");
        co_return true;
    }
    const std::string userKey = EnvironmentDataManager::getUserKey();
    engine::LogInfo("Getting RS with UK = " + MaskedSecret(userKey));
    if (EnvironmentDataManager::getRecognitionSession()) {
        isRSInitialized = true;
        co_return true;
    }

    std::shared_ptr<APIRequest> request = co_await QuorinEndPoints::PostRecognitionSession(userKey);
    // A session is never answered from the cache nor kept in it.
    request->canCache = false;
    co_await APIRequester::Instance().SendRequestWithoutValidations(request);
    const auto session = ReadReply<DataSchemes::RecognitionSessionData>(*request);
    // Past this test guid holds a non-empty text, which the dereference below relies on.
    if (!session || session->guid.value_or("").empty()) {
        engine::LogInfo("RS equals null");
        co_return false;
    }
    // Tested before storing, so a session that comes with a required update is not persisted, and
    // the kept _mustUpgrade tells InitializeOnce to end the start.
    if (session->must_upgrade) {
        _mustUpgrade = true;
        if (PopUpsController* popUps = PopUps())
            popUps->openPopUp.Invoke(PopUpType::MustUpdate);
        co_return false;
    }
    EnvironmentDataManager::setRecognitionSession(*session->guid, session->creation_time);
    isRSInitialized = true;
    co_return true;
}

void NetworkController::LogSessionRenewed() const
{
    engine::LogInfo(
        "<b><color=#FF69B4>network controller successfully initialized from session expired</color></b>"
        + SessionLine());
}

engine::Task<void> NetworkController::SessionReload()
{
    isRSInitialized = false;
    const bool hasSession = co_await GetRecognitionSession();
    if (hasSession) {
        LogSessionRenewed();
        isRSInitialized = true;
    } else {
        engine::LogError("Failed to restart recognition session");
    }
}

void NetworkController::OnErrorSessionReload(
    std::shared_ptr<APIRequest> apiRequest, RequestContext::ResendCallback callback)
{
    // The task runs on its own and owns the request and the callback by value, since this method
    // may return before the renewal ends.
    engine::Spawn(RenewAndResend(this, std::move(apiRequest), std::move(callback)));
}

engine::Task<void> NetworkController::RenewAndResend(
    NetworkController* self, std::shared_ptr<APIRequest> apiRequest, RequestContext::ResendCallback callback)
{
    isRSInitialized = false;
    bool hasSession = false;
    try {
        hasSession = co_await self->GetRecognitionSession();
    } catch (const std::exception& error) {
        engine::LogError(std::string("the session renewal failed: ") + error.what());
    }
    if (!hasSession) {
        engine::LogError("Failed to restart recognition session");
        // The request waiting for its copy must not wait for ever.
        callback(nullptr);
        co_return;
    }
    self->LogSessionRenewed();
    bool resent = false;
    try {
        // The header is set after the renewal and before the send, so the request goes out with
        // the id now stored instead of the one it was first sent with.
        co_await engine::Delay { NetworkConfig::resendAfterRenewal };
        co_await apiRequest->SetHeader(
            "recognition_session", EnvironmentDataManager::getRecognitionSessionID());
        co_await apiRequest->SendAsync(false);
        resent = true;
    } catch (const std::exception& error) {
        engine::LogError(std::string("the request could not be sent again: ") + error.what());
    }
    // Cleared before the callback, so the receiver does not find the request still marked as
    // expired.
    apiRequest->sessionIsExpired = false;
    // The callback gets the request after a completed send, and nullptr when the delay, the header
    // or the send threw. A completed send says nothing yet about the reply.
    callback(resent ? apiRequest : nullptr);
    isRSInitialized = true;
}

void NetworkController::DisplayError(double errorCode, std::string errorMessage)
{
    if (onError.Count() > 0)
        onError.Invoke(errorCode, std::move(errorMessage));
}

void NetworkController::SetNewBaseURL(std::string newUrl)
{
    APIRequester::Instance()._baseUrl = std::move(newUrl);
}

void NetworkController::ClearUserData()
{
    EnvironmentDataManager::clearUserData();
    Cache::Instance().Erase(UserKeyUrl() + "_" + RequestContext::Current().CurrentLocale());
    recognitionJobData = {};
}

} // namespace quorin
