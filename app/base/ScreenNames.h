#pragma once

#include <array>
#include <string_view>

namespace quorin {

// The app's screens by name, in the order the manager registers them; each
// is also the name of the scene that draws it.
inline constexpr std::array<std::string_view, 21> screenNames { "Descubre", "Search", "Profile",
    "ProductPage", "Catalogue", "Timeline", "Guest", "CompleteProfile", "CreateProfile", "EditProfile",
    "Favourites", "ForgotPassword", "Login", "Settings", "TermsAndConditions", "MediaInfo", "NoProductsPage",
    "SelectEpisode", "SelectSeason", "Debug", "Tutorial" };

// The scene that holds the bottom bar and the pop-ups above every screen.
inline constexpr std::string_view foregroundSceneName = "Foreground";

} // namespace quorin
