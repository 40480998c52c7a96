/*
 * Maps each action to the fixed text it is reported under.
 */
#include "app/telemetry/GoogleAnalyticsEvent.h"

namespace quorin {

std::string_view GoogleAnalyticsEvent::NameOf(actionType type)
{
    // There is no default case, so compilers that check enum switches can warn when a new action
    // has no name.
    switch (type) {
    case actionType::ACTION_INIT:
        return "ACTION_INIT";
    case actionType::ACTION_USER_PROFILE_CREATED:
        return "ACTION_USER_PROFILE_CREATED";
    case actionType::ACTION_USER_PROFILE_LOGIN:
        return "ACTION_USER_PROFILE_LOGIN";
    case actionType::ACTION_PURCHASE_LINK_CLICKED:
        return "ACTION_PURCHASE_LINK_CLICKED";
    case actionType::ACTION_EXIT_APP:
        return "ACTION_EXIT_APP";
    case actionType::ACTION_RJ_CREATED_FLOATING_BUTTON:
        return "ACTION_RJ_CREATED_FLOATING_BUTTON";
    case actionType::ACTION_RJ_CREATED:
        return "ACTION_RJ_CREATED";
    case actionType::ACTION_PROD_FAVOURITE:
        return "ACTION_PROD_FAVOURITE";
    case actionType::ACTION_PROD_SHARED:
        return "ACTION_PROD_SHARED";
    }
    // Reached only by a number cast to actionType that matches no enumerator, such as 9.
    return "ACTION_UNKNOWN";
}

} // namespace quorin
