#pragma once

#include <cstdint>
#include <string_view>

namespace quorin {

// Scopes the actions the app reports.
class GoogleAnalyticsEvent {
public:
    // Reported by their names, never their numbers.
    enum class actionType : std::int32_t {
        ACTION_INIT = 0,
        ACTION_USER_PROFILE_CREATED = 1,
        ACTION_USER_PROFILE_LOGIN = 2,
        ACTION_PURCHASE_LINK_CLICKED = 3,
        ACTION_EXIT_APP = 4,
        ACTION_RJ_CREATED_FLOATING_BUTTON = 5,
        ACTION_RJ_CREATED = 6,
        ACTION_PROD_FAVOURITE = 7,
        ACTION_PROD_SHARED = 8,
    };

    static std::string_view NameOf(actionType type);
};

} // namespace quorin
