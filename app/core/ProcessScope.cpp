#include "app/core/ProcessScope.h"

#include "app/api/NetworkController.h"
#include "app/core/EnvironmentDataManager.h"
#include "app/core/OpenContextHelper.h"
#include "app/core/QuorinManager.h"
#include "app/core/Services.h"
#include "app/net/Cache.h"

namespace quorin {

ProcessScope::ProcessScope(PlatformServices& services)
{
    ClearProcessState();
    Services::Install(&services);
    Cache::Install(std::make_unique<Cache>(*services.preferences, services.dataDirectory.root()));
}

ProcessScope::~ProcessScope()
{
    ClearProcessState();
    Cache::Install(nullptr);
    Services::Install(nullptr);
}

void ProcessScope::ClearProcessState()
{
    QuorinManager::DestroyInstance();
    QuorinManager::isInitialized = false;
    NetworkController::isRSInitialized = false;
    NetworkController::isInitializeCalled = false;
    EnvironmentDataManager::Reset();
    OpenContextHelper::lastContext.clear();
    OpenContextHelper::cameToTutorialFromProfile = false;
}

} // namespace quorin
