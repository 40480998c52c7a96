#pragma once

#include "app/base/Controller.h"
#include "app/records/UserProfileCreationParams.h"
#include "app/records/UserProfileCreationParamsMinimal.h"
#include "app/records/UserProfileData.h"

#include "engine/Handle.h"
#include "engine/Task.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quorin {

class QuorinManager;

// The profile field a form reports to SaveData.
enum class ProfileInfo : std::int32_t {
    None = 0,
    Birthday = 1,
    Gender = 2,
    CountryCode = 3,
    eMail = 4,
    Name = 5,
    Surname = 6,
    Password = 7,
    AllowComms = 8,
};

// The app's model of the user account. The login state itself lives in the
// persisted environment (EnvironmentDataManager), so it survives restarts;
// the profile record is fetched again on each run. Passwords are kept only
// as their digest, and only for the account being created.
class ProfileController final : public Controller {
public:
    ProfileController(Manager& manager, QuorinManager& owner);

    // The picture code of the welcome and login messages.
    static constexpr int welcomePicture = -2000;
    // The texts of the greeting ("Hola"), of a login and of a new account.
    static constexpr int helloText = 91;
    static constexpr int createdText = 131;
    static constexpr int loggedInText = 132;
    static constexpr std::string_view unknownBirthday = "1900-01-01";

    bool isUserLoggedIn() const;

    std::string GetUserName() const;
    std::string GetUserSurname() const;
    std::string GetEmail() const;
    // "Hombre", "Mujer" or "Otro", from the wire's "M", "W" or anything else.
    std::string GetGender() const;
    // The parts of the birthday (year-month-day); "" when it has fewer.
    std::string GetDay() const;
    std::string GetMonth() const;
    std::string GetYear() const;

    // Keeps one form field for the next creation or update.
    void SaveData(ProfileInfo parameterName, const std::string& text);

    // Restores the profile of a user logged in on an earlier run; a profile
    // without an e-mail logs out. Started, not awaited.
    void CheckLogin();
    engine::Task<void> CheckLoginAsync();
    // Restores the profile and shows the name in `label` once it is there:
    // the discover greeting.
    void setUsernameInText(engine::Handle<engine::Text> label);
    // Calls back with the name once the profile has it, or after 5 s with
    // whatever there is.
    engine::Task<void> waitForUsername(std::function<void(std::string)> callback);

    // Logs in with the e-mail and the password's digest; whether it worked.
    // A refusal of the service fails with its error.
    engine::Task<bool> Authenticate(std::string email, std::string hPassword, bool allowErrorAction,
        bool showPopUpMessge);
    engine::Task<void> CreateProfile();
    engine::Task<void> CreateProfileMinimal();
    static void CheckBeforeSend(DataSchemes::UserProfileCreationParams& userParams);
    // Sends the profile as edited. Started, not awaited.
    void UpdateProfileData();
    engine::Task<void> UpdateProfileDataAsync();

    // Logs out; the profile stays in memory.
    void LogOut();
    // Logs the user out and forgets the profile held in memory.
    void ClearUserData();

    // The logged-in user's profile as last loaded or edited; empty at start.
    DataSchemes::UserProfileData userProfileData {};
    // The account being collected by the forms.
    DataSchemes::UserProfileCreationParams userProfileCreationParams {};
    DataSchemes::UserProfileCreationParamsMinimal userProfileCreationParamsMinimal {};

private:
    engine::Task<void> Welcome(int messageText);

    QuorinManager& _manager;
};

} // namespace quorin
