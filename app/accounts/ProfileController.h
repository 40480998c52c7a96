#pragma once

#include "app/base/Controller.h"
#include "app/records/UserProfileData.h"

namespace quorin {

class QuorinManager;

// The app's model of the user account. The login state itself lives in the
// persisted environment (EnvironmentDataManager), so it survives restarts.
//
// Here now: registration with the manager, the login state and clearing the
// user data. Still to come with the accounts: the profile forms, creating
// accounts, logging in and out, restoring the profile and sending edits.
class ProfileController final : public Controller {
public:
    ProfileController(Manager& manager, QuorinManager& owner);

    bool isUserLoggedIn() const;
    // Logs the user out and forgets the profile held in memory.
    void ClearUserData();

    // The logged-in user's profile as last loaded or edited; empty at start.
    DataSchemes::UserProfileData userProfileData {};

private:
    QuorinManager& _manager;
};

} // namespace quorin
