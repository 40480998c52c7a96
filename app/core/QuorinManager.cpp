#include "app/core/QuorinManager.h"

#include "app/accounts/ProfileController.h"
#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/base/PopUpsController.h"
#include "app/base/ProcessReset.h"
#include "app/base/ScreenNames.h"
#include "app/base/Services.h"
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
#include "app/ui/widgets/BottomBarController.h"

#include "engine/Scenes.h"
#include "engine/Spawn.h"

#include <stdexcept>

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

// Each context is made for the name in the same place of screenNames; a
// context whose own data names another screen is a list out of order.
template <class... Contexts> void RegisterInOrder(ContextsController& contexts)
{
    static_assert(sizeof...(Contexts) == screenNames.size(), "one context class per screen name");
    std::size_t next = 0;
    const auto add = [&](std::shared_ptr<Context> context) {
        const std::string name(screenNames[next++]);
        if (context->getContextName() != name)
            throw std::logic_error(
                "the context registered as " + name + " draws " + context->getContextName());
        contexts.AddContext(name, std::move(context));
    };
    (add(std::make_shared<Contexts>()), ...);
}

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
    // typeid of a reference: an operator* call inside typeid is evaluated.
    const auto add = [this](Controller& controller) { AddController(typeid(controller), &controller); };
    add(*network_controller);
    add(*popUps_controller);
    add(*profile_controller);
    add(*contexts_controller);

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
    // One context class per screen, in the order of screenNames.
    RegisterInOrder<Descubre, Search, Profile, ProductPage, Catalogue, Timeline, Guest, CompleteProfile,
        CreateProfile, EditProfile, Favourites, ForgotPassword, Login, Settings, TermsAndConditions,
        MediaInfo, NoProductsPage, SelectEpisode, SelectSeason, DebugZunel, Tutorial>(*contexts_controller);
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
    if (context == "NoProductsPage") {
        // The screen that found nothing is not remembered: back from the
        // no-products page would only find nothing again.
        contexts_controller->ChangeContext(context, false);
    } else if (current && current->getContextName() == "Tutorial") {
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
    // Set after the load call, so that an exception from it leaves the flag false and a later Back
    // does not try to unload the scene.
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
        const Context* current = contexts_controller->GetCurrent();
        if (dynamic_cast<const Descubre*>(current) || dynamic_cast<const Search*>(current)
            || dynamic_cast<const Profile*>(current))
            DisplayBottomBar();
        return true;
    }
    return false;
}

void QuorinManager::Back()
{
    // Closing an overlay uses up the whole step. With a product page above Search, the first Back
    // closes the page and the second leaves Search.
    if (IsAdditiveLoaded())
        return;
    if (!contexts_controller->Back()) {
        Services::Current().systemServices->Quit();
        return;
    }
    RaiseChangeContext();
}

// The identifier is taken by value so that the coroutine holds its own copy while it is suspended,
// even if the caller's string is gone by then.
engine::Task<bool> QuorinManager::SetFavourite(std::string product_guid, bool isFavourite)
{
    if (!EnvironmentDataManager::isUserLoggedIn()) {
        popUps_controller->openPopUp.Invoke(PopUpType::NeedLogin);
        co_return false;
    }
    co_await network_controller->SetFavourite(std::move(product_guid), isFavourite);
    // Reached only after the request succeeded, and for removing a favourite as well as for adding
    // one.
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
    // The handle is empty until QuorinManagerAccess::Start stores itself there; a change made
    // before that, or after the component is gone, is not broadcast.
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
