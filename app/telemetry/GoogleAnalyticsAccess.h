#pragma once

#include "app/base/ApplicationQuitHandler.h"
#include "app/telemetry/GoogleAnalyticsEvent.h"

#include "engine/Component.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorin {

// How the app reports what users do and which screen they see. Reports are
// fire-and-forget: they return nothing and never throw. The component
// itself reports the app's exit when the app quits.
class GoogleAnalyticsAccess final : public engine::Component, public ApplicationQuitHandler {
public:
    // Reported by their names, never their numbers.
    enum class pageType : std::int32_t {
        ACTION_PAGE_DISCOVER = 0,
        ACTION_PAGE_PROFILE_LOGGED = 1,
        ACTION_PAGE_PROFILE_UNLOGGED = 2,
        ACTION_PAGE_SEARCH = 3,
        ACTION_PAGE_TIMELINE = 4,
        ACTION_PAGE_PRODUCT = 5,
        ACTION_PAGE_CATALOG = 6,
        ACTION_PAGE_SELECT_SEASON = 7,
        ACTION_PAGE_SELECT_EPISODE = 8,
        ACTION_PAGE_COMPLETE_PROFILE = 9,
        ACTION_PAGE_CREATE_PROFILE = 10,
        ACTION_PAGE_EDIT_PROFILE = 11,
        ACTION_PAGE_FAVOURITES = 12,
        ACTION_PAGE_FORGOT_PASSWORD = 13,
        ACTION_PAGE_LOGIN = 14,
        ACTION_PAGE_MEDIAINFO = 15,
        ACTION_PAGE_NO_PRODUCTS_PAGE = 16,
        ACTION_PAGE_SETTINGS = 17,
        ACTION_PAGE_TERMS_AND_CONDITIONS = 18,
        ACTION_PAGE_TUTORIAL = 19,
        ACTION_PAGE_OTHER = 20,
    };

    static std::string_view NameOf(pageType type);

    static void trackEvent(GoogleAnalyticsEvent::actionType type);
    static void trackPage(pageType type);
    // The page of a screen (scene) name, compared exactly and with case;
    // nothing, or a name of no screen, is ACTION_PAGE_OTHER.
    static pageType getPageTypeFromString(std::optional<std::string_view> sceneName);
    static void trackPageBySceneName(std::optional<std::string_view> sceneName);
    static void OnApplicationInit();

    void OnApplicationQuit() override;
};

} // namespace quorin
