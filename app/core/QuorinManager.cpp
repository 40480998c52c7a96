#include "app/core/QuorinManager.h"

#include "app/accounts/ProfileController.h"
#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/base/PopUpsController.h"
#include "app/base/ProcessReset.h"
#include "app/base/Services.h"
#include "app/core/BottomBarController.h"
#include "app/core/ContextsController.h"
#include "app/core/QuorinManagerAccess.h"
#include "app/core/SubsystemHosts.h"
#include "app/core/contexts/Catalogue.h"
#include "app/core/contexts/CompleteProfile.h"
#include "app/core/contexts/CreateProfile.h"
#include "app/core/contexts/DebugZunel.h"
#include "app/core/contexts/Descubre.h"
#include "app/core/contexts/EditProfile.h"
#include "app/core/contexts/Favourites.h"
#include "app/core/contexts/ForgotPassword.h"
#include "app/core/contexts/Guest.h"
#include "app/core/contexts/Login.h"
#include "app/core/contexts/MediaInfo.h"
#include "app/core/contexts/NoProductsPage.h"
#include "app/core/contexts/ProductPage.h"
#include "app/core/contexts/Profile.h"
#include "app/core/contexts/Search.h"
#include "app/core/contexts/SelectEpisode.h"
#include "app/core/contexts/SelectSeason.h"
#include "app/core/contexts/Settings.h"
#include "app/core/contexts/TermsAndConditions.h"
#include "app/core/contexts/Timeline.h"
#include "app/core/contexts/Tutorial.h"
#include "app/telemetry/GoogleAnalyticsAccess.h"

#include "engine/Scenes.h"
#include "engine/Spawn.h"

namespace quorin {
namespace {

// The manager goes first: its controllers' teardown still reads the state
// the others reset.
const ProcessReset forgetManager { "QuorinManager",
    [] {
        QuorinManager::DestroyInstance();
        QuorinManager::isInitialized = false;
    },
    ProcessReset::Order::Owners };

} // namespace

QuorinManager::QuorinManager()
{
    EnvironmentDataManager::Initialize();

    network_controller = std::make_unique<NetworkController>(*this);
    // A user key known from an earlier start means the tutorial was offered.
    network_controller->onUserKeyFromCache.Add([this] { firstContext = "Descubre"; });
    // Not awaited: the start-up routine polls for the session it brings.
    engine::Spawn(network_controller->Initialize());

    popUps_controller = std::make_unique<PopUpsController>(*this);
    profile_controller = std::make_unique<ProfileController>(*this, *this);
    contexts_controller = std::make_unique<ContextsController>(*this);
    AddController(typeid(*network_controller), network_controller.get());
    AddController(typeid(*popUps_controller), popUps_controller.get());
    AddController(typeid(*profile_controller), profile_controller.get());
    AddController(typeid(*contexts_controller), contexts_controller.get());

    RegisterContexts();
    _hosts = std::make_unique<SubsystemHosts>(*this);
    EnvironmentDataManager::SetEnvironmentSource([this] {
        const auto& debug = contexts_controller->GetContext<DebugZunel>("Debug");
        return debug.currentState == DebugZunel::DebugState::Pre ? 1 : 0;
    });
    isInitialized = true;
}

QuorinManager::~QuorinManager()
{
    // The source reads the contexts, which go with this manager.
    EnvironmentDataManager::SetEnvironmentSource(nullptr);
}

void QuorinManager::RegisterContexts()
{
    ContextsController& contexts = *contexts_controller;
    contexts.AddContext("Descubre", std::make_shared<Descubre>());
    contexts.AddContext("Search", std::make_shared<Search>());
    contexts.AddContext("Profile", std::make_shared<Profile>());
    contexts.AddContext("ProductPage", std::make_shared<ProductPage>());
    contexts.AddContext("Catalogue", std::make_shared<Catalogue>());
    contexts.AddContext("Timeline", std::make_shared<Timeline>());
    contexts.AddContext("Guest", std::make_shared<Guest>());
    contexts.AddContext("CompleteProfile", std::make_shared<CompleteProfile>());
    contexts.AddContext("CreateProfile", std::make_shared<CreateProfile>());
    contexts.AddContext("EditProfile", std::make_shared<EditProfile>());
    contexts.AddContext("Favourites", std::make_shared<Favourites>());
    contexts.AddContext("ForgotPassword", std::make_shared<ForgotPassword>());
    contexts.AddContext("Login", std::make_shared<Login>());
    contexts.AddContext("Settings", std::make_shared<Settings>());
    contexts.AddContext("TermsAndConditions", std::make_shared<TermsAndConditions>());
    contexts.AddContext("MediaInfo", std::make_shared<MediaInfo>());
    contexts.AddContext("NoProductsPage", std::make_shared<NoProductsPage>());
    contexts.AddContext("SelectEpisode", std::make_shared<SelectEpisode>());
    contexts.AddContext("SelectSeason", std::make_shared<SelectSeason>());
    contexts.AddContext("Debug", std::make_shared<DebugZunel>());
    contexts.AddContext("Tutorial", std::make_shared<Tutorial>());
}

void QuorinManager::ChangeContext(std::string context)
{
    IsAdditiveLoaded();
    if (context == "Profile" && !EnvironmentDataManager::isUserLoggedIn())
        context = "Guest";
    if (context == "Login" || context == "Catalogue")
        HideBottomBar();
    if (context == "ProductPage") {
        OpenOverlay(context, _productPageLoaded);
        return;
    }
    if (context == "MediaInfo") {
        OpenOverlay(context, _mediaInfoPageLoaded);
        return;
    }
    const Context* current = contexts_controller->GetCurrent();
    if (current && current->getContextName() == "Tutorial") {
        // The tutorial is not remembered: back from the next screen leads
        // to the discover screen.
        contexts_controller->ChangeContext(context, false);
        contexts_controller->SetContextAsPrevious("Descubre");
    } else {
        contexts_controller->ChangeContext(context, true);
    }
    RaiseChangeContext();
}

void QuorinManager::OpenOverlay(const std::string& sceneName, bool& loadedFlag)
{
    engine::Scenes::LoadAdditive(sceneName);
    loadedFlag = true;
    GoogleAnalyticsAccess::trackPageBySceneName(sceneName);
}

bool QuorinManager::IsAdditiveLoaded()
{
    if (_productPageLoaded) {
        engine::Scenes::Unload("ProductPage");
        _productPageLoaded = false;
        const Context* current = contexts_controller->GetCurrent();
        if (dynamic_cast<const Descubre*>(current) || dynamic_cast<const Profile*>(current))
            DisplayBottomBar();
        return true;
    }
    if (_mediaInfoPageLoaded) {
        engine::Scenes::Unload("MediaInfo");
        _mediaInfoPageLoaded = false;
        return true;
    }
    return false;
}

void QuorinManager::Back()
{
    if (IsAdditiveLoaded())
        return;
    if (!contexts_controller->Back()) {
        Services::Current().systemServices->Quit();
        return;
    }
    RaiseChangeContext();
}

engine::Task<bool> QuorinManager::SetFavourite(std::string product_guid, bool isFavourite)
{
    if (!EnvironmentDataManager::isUserLoggedIn()) {
        popUps_controller->openPopUp.Invoke(PopUpType::NeedLogin);
        co_return false;
    }
    co_await network_controller->SetFavourite(std::move(product_guid), isFavourite);
    GoogleAnalyticsAccess::trackEvent(GoogleAnalyticsEvent::actionType::ACTION_PROD_FAVOURITE);
    co_return isFavourite;
}

engine::Task<bool> QuorinManager::GetFavourite(std::string product_guid)
{
    if (!EnvironmentDataManager::isUserLoggedIn())
        co_return false;
    co_return co_await network_controller->GetFavourite(std::move(product_guid));
}

void QuorinManager::ClearUserData()
{
    profile_controller->ClearUserData();
    network_controller->ClearUserData();
}

void QuorinManager::RaiseChangeContext()
{
    if (QuorinManagerAccess* companion = access.getIfAlive())
        companion->onChangeContext.Invoke();
}

// The bar may not exist yet (its scene loads a frame after the first
// screen is asked for); a screen opened that early simply has no bar to move.
void QuorinManager::DisplayBottomBar()
{
    if (BottomBarController* bar = bottom_bar.getIfAlive())
        bar->Display();
}

void QuorinManager::HideBottomBar()
{
    if (BottomBarController* bar = bottom_bar.getIfAlive())
        bar->Hide();
}

} // namespace quorin
