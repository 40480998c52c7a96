#pragma once

#include "engine/Task.h"

#include <string>

namespace quorin {

class NetworkController;
class PopUpsController;
class ProfileController;

// The account events analytics hears of.
enum class AccountAction { ProfileCreated, ProfileLogin };

// What the account screens need from the app's root, which sits above
// them: the network controller, the pop-up hub, navigation, the texts of
// the current language and the analytics report. The root installs one for
// as long as it lives.
class AccountsHost {
public:
    virtual ~AccountsHost() = default;

    // Throws std::logic_error while no root is installed.
    static AccountsHost& Current();
    static AccountsHost* TryCurrent();
    static void Install(AccountsHost* host);

    virtual NetworkController& network() = 0;
    virtual PopUpsController& popUps() = 0;
    virtual ProfileController& profile() = 0;
    virtual void ChangeContext(std::string name) = 0;
    // The screen before this one.
    virtual void Back() = 0;
    // A numbered text in the current language.
    virtual engine::Task<std::string> GetText(int textId) = 0;
    virtual void TrackAction(AccountAction action) = 0;
};

} // namespace quorin
