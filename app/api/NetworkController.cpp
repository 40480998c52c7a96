#include "app/api/NetworkController.h"

#include "app/core/EnvironmentDataManager.h"
#include "app/core/MaskedSecret.h"

#include "engine/Log.h"

namespace quorin {

NetworkController::NetworkController(Manager& manager)
    : Controller(manager, typeid(NetworkController))
{
}

engine::Task<void> NetworkController::Initialize(QuorinManager& /*manager*/)
{
    if (isInitializeCalled)
        co_return;
    isInitializeCalled = true;
    co_await GetRecognitionSession();
}

engine::Task<bool> NetworkController::GetRecognitionSession()
{
    if (isRSInitialized) {
        engine::LogInfo("is initialized = true");
        co_return true;
    }
    engine::LogInfo("Getting RS with UK = " + MaskedSecret(EnvironmentDataManager::getUserKey()));
    if (EnvironmentDataManager::getRecognitionSession()) {
        isRSInitialized = true;
        co_return true;
    }
    engine::LogWarning(
        "no usable recognition session is stored, and this build cannot ask the service for one");
    co_return false;
}

void NetworkController::DisplayError(double errorCode, std::string errorMessage)
{
    if (onError.Count() > 0)
        onError.Invoke(errorCode, std::move(errorMessage));
}

void NetworkController::ClearUserData()
{
    EnvironmentDataManager::clearUserData();
    recognitionJobData = {};
}

engine::Task<void> NetworkController::SetFavourite(std::string /*product_guid*/, bool /*isFavourite*/)
{
    throw ServiceNotConnected("SetFavourite");
    co_return;
}

engine::Task<bool> NetworkController::GetFavourite(std::string /*product_guid*/)
{
    throw ServiceNotConnected("GetFavourite");
    co_return false;
}

engine::Task<DataSchemes::BaseMediaData> NetworkController::GetTVSerieFromChapter(
    DataSchemes::TVSeriesChapterData /*chapter*/)
{
    throw ServiceNotConnected("GetTVSerieFromChapter");
    co_return DataSchemes::BaseMediaData {};
}

engine::Task<DataSchemes::BaseMediaData> NetworkController::GetMedia(DataSchemes::MediaData /*mediaData*/)
{
    throw ServiceNotConnected("GetMedia");
    co_return DataSchemes::BaseMediaData {};
}

} // namespace quorin
