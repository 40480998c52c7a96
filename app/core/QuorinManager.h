#pragma once

#include "app/base/Manager.h"
#include "app/base/Singleton.h"

#include "engine/Handle.h"
#include "engine/Task.h"

#include <memory>
#include <string>

namespace quorin {

class BottomBarController;
class ContextsController;
class NetworkController;
class PopUpsController;
class ProfileController;
class QuorinManagerAccess;
class SearchEngine;
class SubsystemHosts;

// The root of the app: made on the first read of Instance(), it owns the
// four controllers and the screens, and it is the one way to open a screen,
// go back, set or read a favourite and clear the user's data.
class QuorinManager final : public Manager, public Singleton<QuorinManager> {
public:
    ~QuorinManager() override;

    // False until the constructor has finished, then true for the process.
    static inline bool isInitialized { false };

    // Opens a screen by name. "ProductPage" and "MediaInfo" open above the
    // current screen; "Profile" without a login opens "Guest". Throws
    // std::invalid_argument name + " is not saved in list" for an unknown name.
    void ChangeContext(std::string context);
    // Closes an open overlay, or goes to the previous screen, or, with
    // nowhere to go, quits the app.
    void Back();
    // Closes an open overlay; whether one was open.
    bool IsAdditiveLoaded();

    // Without a login this opens the need-login pop-up and gives false; a
    // failed request ends the operation with its error.
    engine::Task<bool> SetFavourite(std::string product_guid, bool isFavourite);
    // False without a login, without asking the service.
    engine::Task<bool> GetFavourite(std::string product_guid);
    void ClearUserData();

    bool productPageLoaded() const { return _productPageLoaded; }
    bool mediaInfoPageLoaded() const { return _mediaInfoPageLoaded; }

    // Declared in this order so that each controller can count on the ones
    // made before it; they are made as the system's start-up orders them.
    std::unique_ptr<NetworkController> network_controller;
    std::unique_ptr<PopUpsController> popUps_controller;
    std::unique_ptr<ProfileController> profile_controller;
    std::unique_ptr<ContextsController> contexts_controller;

    // Components that store themselves here when they come to life.
    engine::Handle<QuorinManagerAccess> access;
    engine::Handle<BottomBarController> bottom_bar;
    engine::Handle<SearchEngine> search_engine;

    // The first screen; the start-up routine reads it.
    std::string firstContext { "Tutorial" };

private:
    friend class Singleton<QuorinManager>;
    QuorinManager();

    void RegisterContexts();
    void OpenOverlay(const std::string& sceneName, bool& loadedFlag);
    void RaiseChangeContext();
    void DisplayBottomBar();
    void HideBottomBar();

    // What the subsystems below ask of the root, for as long as it lives.
    std::unique_ptr<SubsystemHosts> _hosts;
    bool _productPageLoaded { false };
    bool _mediaInfoPageLoaded { false };
};

} // namespace quorin
