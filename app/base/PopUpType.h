#pragma once

#include <cstdint>

namespace quorin {

// The pop-ups any part of the app may ask the hub for.
enum class PopUpType : std::int32_t {
    Error = 0,
    Favourite = 1,
    NeedLogin = 2,
    TooMuchRequests = 3,
    MustUpdate = 4,
    ResyncFailsNormal = 5,
    ResyncFailsInSpecificSearch = 6,
    LoggedOutByError = 7,
    DeleteAccountConfirmation = 8,
    AccountDeleted = 9,
};

} // namespace quorin
