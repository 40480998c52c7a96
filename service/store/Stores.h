#pragma once

#include "service/store/AccountStore.h"
#include "service/store/CatalogueStore.h"
#include "service/store/FavouriteStore.h"
#include "service/store/SessionStore.h"
#include "service/store/SettingStore.h"
#include "service/store/TextStore.h"
#include "service/store/ThrottleStore.h"
#include "service/store/ViewStore.h"

namespace service {

// Every domain of what the service keeps, as one database presents them. The
// service hands each route only the domains it uses; a database other than
// SQLite provides the same set, piece by piece.
struct Stores {
    CatalogueStore& catalogue;
    ViewStore& views;
    SessionStore& sessions;
    AccountStore& accounts;
    FavouriteStore& favourites;
    TextStore& texts;
    SettingStore& settings;
    ThrottleStore& throttle;
};

} // namespace service
