/*
 * Turns actions, pages and scene names into the strings that analytics reports carry. One constant
 * table serves both page lookups: a scene name gives a page, and a page gives its reported name.
 * trackPageBySceneName runs the two in turn, while actions get their names from
 * GoogleAnalyticsEvent. Each report is logged first and then handed to GoogleAnalytics.
 */
#include "app/telemetry/GoogleAnalyticsAccess.h"

#include "app/telemetry/GoogleAnalytics.h"

#include "engine/Log.h"

#include <array>
#include <string>
#include <utility>

namespace quorin {
namespace {

using pageType = GoogleAnalyticsAccess::pageType;

struct PageEntry {
    pageType page;
    std::string_view name;
    std::string_view sceneName;
};

// ACTION_PAGE_OTHER has no row, since both lookups end there when no row matches. A page added to
// pageType needs a row here, or it is reported as ACTION_PAGE_OTHER. The first match wins, so
// scene names must stay unique.
constexpr std::array pages {
    PageEntry { pageType::ACTION_PAGE_DISCOVER, "ACTION_PAGE_DISCOVER", "Descubre" },
    PageEntry { pageType::ACTION_PAGE_PROFILE_LOGGED, "ACTION_PAGE_PROFILE_LOGGED", "Profile" },
    PageEntry { pageType::ACTION_PAGE_PROFILE_UNLOGGED, "ACTION_PAGE_PROFILE_UNLOGGED", "Guest" },
    PageEntry { pageType::ACTION_PAGE_SEARCH, "ACTION_PAGE_SEARCH", "Search" },
    PageEntry { pageType::ACTION_PAGE_TIMELINE, "ACTION_PAGE_TIMELINE", "Timeline" },
    PageEntry { pageType::ACTION_PAGE_PRODUCT, "ACTION_PAGE_PRODUCT", "ProductPage" },
    PageEntry { pageType::ACTION_PAGE_CATALOG, "ACTION_PAGE_CATALOG", "Catalogue" },
    PageEntry { pageType::ACTION_PAGE_SELECT_SEASON, "ACTION_PAGE_SELECT_SEASON", "SelectSeason" },
    PageEntry { pageType::ACTION_PAGE_SELECT_EPISODE, "ACTION_PAGE_SELECT_EPISODE", "SelectEpisode" },
    PageEntry { pageType::ACTION_PAGE_COMPLETE_PROFILE, "ACTION_PAGE_COMPLETE_PROFILE", "CompleteProfile" },
    PageEntry { pageType::ACTION_PAGE_CREATE_PROFILE, "ACTION_PAGE_CREATE_PROFILE", "CreateProfile" },
    PageEntry { pageType::ACTION_PAGE_EDIT_PROFILE, "ACTION_PAGE_EDIT_PROFILE", "EditProfile" },
    PageEntry { pageType::ACTION_PAGE_FAVOURITES, "ACTION_PAGE_FAVOURITES", "Favourites" },
    PageEntry { pageType::ACTION_PAGE_FORGOT_PASSWORD, "ACTION_PAGE_FORGOT_PASSWORD", "ForgotPassword" },
    PageEntry { pageType::ACTION_PAGE_LOGIN, "ACTION_PAGE_LOGIN", "Login" },
    PageEntry { pageType::ACTION_PAGE_MEDIAINFO, "ACTION_PAGE_MEDIAINFO", "MediaInfo" },
    PageEntry { pageType::ACTION_PAGE_NO_PRODUCTS_PAGE, "ACTION_PAGE_NO_PRODUCTS_PAGE", "NoProductsPage" },
    PageEntry { pageType::ACTION_PAGE_SETTINGS, "ACTION_PAGE_SETTINGS", "Settings" },
    PageEntry { pageType::ACTION_PAGE_TERMS_AND_CONDITIONS, "ACTION_PAGE_TERMS_AND_CONDITIONS",
        "TermsAndConditions" },
    PageEntry { pageType::ACTION_PAGE_TUTORIAL, "ACTION_PAGE_TUTORIAL", "Tutorial" },
};

} // namespace

// Scans the table in order. The view returned points at a string literal, so it stays valid after
// the call.
std::string_view GoogleAnalyticsAccess::NameOf(pageType type)
{
    for (const PageEntry& entry : pages)
        if (entry.page == type)
            return entry.name;
    return "ACTION_PAGE_OTHER";
}

void GoogleAnalyticsAccess::trackEvent(GoogleAnalyticsEvent::actionType type)
{
    // The log text is joined with +, which needs a string here and not a view.
    const std::string name(GoogleAnalyticsEvent::NameOf(type));
    engine::LogInfo("<color=yellow>Tracking event: " + name + "</color>");
    GoogleAnalytics::trackEvent(name);
}

void GoogleAnalyticsAccess::trackPage(pageType type)
{
    const std::string name(NameOf(type));
    engine::LogInfo("<color=yellow>Tracking page action: " + name + "</color>");
    GoogleAnalytics::trackPage(name);
}

GoogleAnalyticsAccess::pageType GoogleAnalyticsAccess::getPageTypeFromString(
    std::optional<std::string_view> sceneName)
{
    // An absent name must be ruled out before it is dereferenced. "Guest" gives
    // ACTION_PAGE_PROFILE_UNLOGGED, while "guest" matches no row.
    if (sceneName)
        for (const PageEntry& entry : pages)
            if (entry.sceneName == *sceneName)
                return entry.page;
    return pageType::ACTION_PAGE_OTHER;
}

void GoogleAnalyticsAccess::trackPageBySceneName(std::optional<std::string_view> sceneName)
{
    // A missing or unknown scene name is still reported, as ACTION_PAGE_OTHER, and not dropped.
    trackPage(getPageTypeFromString(sceneName));
}

void GoogleAnalyticsAccess::OnApplicationInit()
{
    trackEvent(GoogleAnalyticsEvent::actionType::ACTION_INIT);
}

void GoogleAnalyticsAccess::OnApplicationQuit()
{
    trackEvent(GoogleAnalyticsEvent::actionType::ACTION_EXIT_APP);
}

} // namespace quorin
