#include "app/accounts/ProfileController.h"

#include "app/base/EnvironmentDataManager.h"

namespace quorin {

ProfileController::ProfileController(Manager& manager, QuorinManager& owner)
    : Controller(manager, typeid(ProfileController))
    , _manager(owner)
{
}

bool ProfileController::isUserLoggedIn() const
{
    return EnvironmentDataManager::isUserLoggedIn();
}

void ProfileController::ClearUserData()
{
    EnvironmentDataManager::logOutUser();
    userProfileData = {};
}

} // namespace quorin
