/*
 * Keeps a fixed table describing the app's screens and installs it for the contexts to use. The
 * table is built at compile time, and a single call hands it over whole.
 */
#include "app/screens/ScreenDataAssets.h"

#include "app/base/ScreenDataAsset.h"

#include <array>

namespace quorin {
namespace {

// Each entry gives a resource path, the screen's name and a description. The path is "UI/"
// followed by the name, as in "UI/Search" for "Search", and the names are spelled as in
// RegisterScreens. The array's length is deduced from the entries, so adding a screen needs no
// count changed, but each entry must be written as a ScreenDataAsset for the deduction to work.
constexpr std::array assets {
    ScreenDataAsset {
        "UI/Descubre", "Descubre", "Discover: recently added, your most seen and the most seen media" },
    ScreenDataAsset { "UI/Search", "Search", "Listen to what is playing, or search titles by text" },
    ScreenDataAsset { "UI/Profile", "Profile", "The logged-in user's profile" },
    ScreenDataAsset { "UI/ProductPage", "ProductPage", "One product in full, above the current screen" },
    ScreenDataAsset { "UI/Catalogue", "Catalogue", "Every product of one film or series" },
    ScreenDataAsset { "UI/Timeline", "Timeline", "The products of a media in step with playback" },
    ScreenDataAsset { "UI/Guest", "Guest", "The profile screen of a user who is not logged in" },
    ScreenDataAsset { "UI/CompleteProfile", "CompleteProfile", "The remaining fields of a new account" },
    ScreenDataAsset { "UI/CreateProfile", "CreateProfile", "A new account" },
    ScreenDataAsset { "UI/EditProfile", "EditProfile", "Changes to the account" },
    ScreenDataAsset { "UI/Favourites", "Favourites", "The user's favourite products" },
    ScreenDataAsset { "UI/ForgotPassword", "ForgotPassword", "Recovering a password" },
    ScreenDataAsset { "UI/Login", "Login", "Logging in with e-mail and password" },
    ScreenDataAsset { "UI/Settings", "Settings", "Language and app settings" },
    ScreenDataAsset { "UI/TermsAndConditions", "TermsAndConditions", "The terms of use" },
    ScreenDataAsset { "UI/MediaInfo", "MediaInfo",
        "A media's information, seasons and episodes, above the current screen" },
    ScreenDataAsset { "UI/NoProductsPage", "NoProductsPage", "Shown when a media has no products" },
    ScreenDataAsset { "UI/SelectEpisode", "SelectEpisode", "The episodes of one season" },
    ScreenDataAsset { "UI/SelectSeason", "SelectSeason", "The seasons of one series" },
    ScreenDataAsset { "UI/Debug", "Debug", "Developer tools" },
    ScreenDataAsset { "UI/Tutorial", "Tutorial", "How the app works, on the first start" },
};

} // namespace

void RegisterScreenDataAssets()
{
    // The table has static storage, so it stays valid for the whole run of the program.
    InstallScreenDataAssets(assets);
}

} // namespace quorin
