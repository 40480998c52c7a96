/*
 * Tells the scene manager which builder function makes each scene. The foreground and the search
 * initializer go in first, then a placeholder for each name in screenNames, then the real builders
 * over those placeholders. Only functions are registered here; no screen is built.
 */
#include "app/screens/Screens.h"

#include "app/base/ScreenNames.h"
#include "app/screens/AccountScreens.h"
#include "app/screens/CatalogueScreen.h"
#include "app/screens/DebugScreen.h"
#include "app/screens/DescubreScreen.h"
#include "app/screens/FavouritesScreen.h"
#include "app/screens/ForegroundScreen.h"
#include "app/screens/MediaInfoScreen.h"
#include "app/screens/NoProductsPageScreen.h"
#include "app/screens/PlaceholderScreen.h"
#include "app/screens/ProductPageScreen.h"
#include "app/screens/SearchInitializerScreen.h"
#include "app/screens/SearchScreen.h"
#include "app/screens/SelectEpisodeScreen.h"
#include "app/screens/SelectSeasonScreen.h"
#include "app/screens/TimelineScreen.h"
#include "app/screens/TutorialScreen.h"
#include "app/search/SearchEngine.h"

#include <string>

namespace quorin {

// The order matters, because the last builder registered under a name is the one that counts.
// "Search", for example, gets BuildPlaceholderScreen in the loop and BuildSearchScreen right after
// it.
void RegisterScreens(engine::SceneManager& scenes)
{
    scenes.Register(std::string(foregroundSceneName), BuildForegroundScreen);
    scenes.Register(std::string(SearchEngine::initializerSceneName), BuildSearchInitializerScreen);
    // Every screen starts as a placeholder; a screen's own builder replaces
    // its entry here when the screen is designed.
    for (std::string_view name : screenNames)
        scenes.Register(std::string(name), BuildPlaceholderScreen);
    // These lines have to follow the loop, or the placeholders would replace them. The name must
    // match its entry in screenNames exactly; a different spelling would add a separate scene and
    // leave the placeholder in place.
    scenes.Register("Search", BuildSearchScreen);
    scenes.Register("Tutorial", BuildTutorialScreen);
    scenes.Register("Timeline", BuildTimelineScreen);
    scenes.Register("Descubre", BuildDescubreScreen);
    scenes.Register("Catalogue", BuildCatalogueScreen);
    scenes.Register("MediaInfo", BuildMediaInfoScreen);
    scenes.Register("ProductPage", BuildProductPageScreen);
    scenes.Register("NoProductsPage", BuildNoProductsPageScreen);
    scenes.Register("SelectSeason", BuildSelectSeasonScreen);
    scenes.Register("SelectEpisode", BuildSelectEpisodeScreen);
    scenes.Register("Guest", BuildGuestScreen);
    scenes.Register("Login", BuildLoginScreen);
    scenes.Register("Profile", BuildProfileScreen);
    scenes.Register("CreateProfile", BuildCreateProfileScreen);
    scenes.Register("CompleteProfile", BuildCompleteProfileScreen);
    scenes.Register("Favourites", BuildFavouritesScreen);
    scenes.Register("Settings", BuildSettingsScreen);
    scenes.Register("EditProfile", BuildEditProfileScreen);
    scenes.Register("ForgotPassword", BuildForgotPasswordScreen);
    scenes.Register("TermsAndConditions", BuildTermsAndConditionsScreen);
    scenes.Register("Debug", BuildDebugScreen);
}

} // namespace quorin
