#include "app/accounts/ProfileController.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/Encrypter.h"
#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/base/PopUpsController.h"
#include "app/records/UserProfileUpdateParams.h"

#include "engine/Delay.h"
#include "engine/Log.h"
#include "engine/Spawn.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace quorin {
namespace {

using namespace DataSchemes;

constexpr int usernameTries = 100;
constexpr std::chrono::milliseconds usernamePoll { 50 };
constexpr double notFoundCode = 404;

std::vector<std::string> BirthdayParts(const Text& birthday)
{
    std::vector<std::string> parts;
    if (!birthday || birthday->empty())
        return parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t dash = birthday->find('-', from);
        parts.push_back(birthday->substr(from, dash - from));
        if (dash == std::string::npos)
            break;
        from = dash + 1;
    }
    return parts;
}

std::string Part(const Text& birthday, std::size_t index)
{
    const std::vector<std::string> parts = BirthdayParts(birthday);
    return index < parts.size() ? parts[index] : std::string();
}

bool AllDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

ProfileController::ProfileController(Manager& manager, QuorinManager& owner)
    : Controller(manager, typeid(ProfileController))
    , _manager(owner)
{
}

bool ProfileController::isUserLoggedIn() const
{
    return EnvironmentDataManager::isUserLoggedIn();
}

std::string ProfileController::GetUserName() const
{
    return userProfileData.name.value_or("");
}

std::string ProfileController::GetUserSurname() const
{
    return userProfileData.surname.value_or("");
}

std::string ProfileController::GetEmail() const
{
    return userProfileData.email.value_or("");
}

std::string ProfileController::GetGender() const
{
    const std::string code = userProfileData.gender.value_or("");
    if (code == "M")
        return "Hombre";
    if (code == "W")
        return "Mujer";
    return "Otro";
}

std::string ProfileController::GetDay() const
{
    return Part(userProfileData.birthday, 2);
}

std::string ProfileController::GetMonth() const
{
    return Part(userProfileData.birthday, 1);
}

std::string ProfileController::GetYear() const
{
    return Part(userProfileData.birthday, 0);
}

void ProfileController::SaveData(ProfileInfo parameterName, const std::string& text)
{
    switch (parameterName) {
    case ProfileInfo::Birthday:
        userProfileData.birthday = userProfileCreationParams.birthday = text;
        break;
    case ProfileInfo::Gender: {
        const std::string code = text == "Hombre" ? "M" : text == "Mujer" ? "W" : "O";
        userProfileData.gender = userProfileCreationParams.gender = code;
        break;
    }
    case ProfileInfo::CountryCode:
        // Only a code the picker gave; the digits are few enough for an int.
        if (AllDigits(text) && text.size() <= 9)
            userProfileData.country_code = userProfileCreationParams.country_code = std::stoi(text);
        break;
    case ProfileInfo::eMail:
        userProfileData.email = userProfileCreationParams.email = text;
        break;
    case ProfileInfo::Name:
        userProfileData.name = userProfileCreationParams.name = text;
        break;
    case ProfileInfo::Surname:
        engine::LogInfo("saving surname: " + text);
        userProfileData.surname = userProfileCreationParams.surname = text;
        break;
    case ProfileInfo::Password:
        userProfileCreationParams.hpassword = Encrypter::SHA1_Encrypt_String(text);
        break;
    case ProfileInfo::AllowComms:
        userProfileData.allow_comms = userProfileCreationParams.allow_comms = text == "true";
        break;
    case ProfileInfo::None:
        break;
    }
}

void ProfileController::CheckLogin()
{
    engine::Spawn(CheckLoginAsync());
}

engine::Task<void> ProfileController::CheckLoginAsync()
{
    if (!EnvironmentDataManager::isUserLoggedIn())
        co_return;
    const std::string id = EnvironmentDataManager::getUserProfile().value_or("");
    engine::LogInfo("Getting profile with guid " + id);
    userProfileData = co_await AccountsHost::Current().network().GetProfile(id);
    engine::LogInfo("<b><color=#4BFF00>Successfully Login.</color></b>\n" + userProfileData.ToString());
    if (userProfileData.email.value_or("").empty())
        LogOut();
}

void ProfileController::setUsernameInText(engine::Handle<engine::Text> label)
{
    CheckLogin();
    if (!isUserLoggedIn())
        return;
    engine::Spawn(waitForUsername([label](std::string name) {
        if (engine::Text* text = label.getIfAlive())
            text->text = std::move(name);
    }));
}

engine::Task<void> ProfileController::waitForUsername(std::function<void(std::string)> callback)
{
    for (int countdown = usernameTries;; --countdown) {
        if (!GetUserName().empty() || countdown <= 0) {
            callback(GetUserName());
            co_return;
        }
        co_await engine::Delay { usernamePoll };
    }
}

engine::Task<bool> ProfileController::Authenticate(
    std::string email, std::string hPassword, bool allowErrorAction, bool showPopUpMessge)
{
    engine::LogInfo("authenticating... " + email);
    NetworkController& network = AccountsHost::Current().network();
    if (email.empty() || hPassword.empty()) {
        network.DisplayError(notFoundCode, "Login unsuccessful");
        co_return false;
    }
    auto lookup = network.GetExistMail(email);
    const bool exists = co_await std::move(lookup);
    if (!exists) {
        network.DisplayError(notFoundCode, "No existe ninguna cuenta con este correo");
        co_return false;
    }
    const AuthenticationReturn reply
        = co_await network.Authenticate(email, std::move(hPassword), allowErrorAction);
    if (reply.guid.value_or("").empty())
        co_return false;
    EnvironmentDataManager::logInUser(*reply.guid);
    userProfileData = co_await network.GetUserProfile(*reply.guid);
    if (showPopUpMessge)
        co_await Welcome(loggedInText);
    AccountsHost::Current().TrackAction(AccountAction::ProfileLogin);
    co_return true;
}

engine::Task<void> ProfileController::Welcome(int messageText)
{
    AccountsHost& host = AccountsHost::Current();
    const std::string greeting = co_await host.GetText(helloText) + " " + GetUserName() + "!";
    const std::string message = co_await host.GetText(messageText);
    host.popUps().onPopUpMessage.Invoke(greeting, message, welcomePicture);
}

void ProfileController::CheckBeforeSend(UserProfileCreationParams& userParams)
{
    if (userParams.birthday.value_or("").empty())
        userParams.birthday = std::string(unknownBirthday);
    if (userParams.gender.value_or("").empty())
        userParams.gender = "1";
    if (!userParams.name)
        userParams.name = "";
    if (!userParams.surname)
        userParams.surname = "";
}

engine::Task<void> ProfileController::CreateProfile()
{
    CheckBeforeSend(userProfileCreationParams);
    co_await AccountsHost::Current().network().CreateUserProfile(userProfileCreationParams);
    co_await Authenticate(userProfileCreationParams.email.value_or(""),
        userProfileCreationParams.hpassword.value_or(""), false, false);
    co_await Welcome(createdText);
    AccountsHost::Current().TrackAction(AccountAction::ProfileCreated);
}

engine::Task<void> ProfileController::CreateProfileMinimal()
{
    userProfileCreationParamsMinimal = UserProfileCreationParamsMinimal::From(userProfileCreationParams);
    co_await AccountsHost::Current().network().CreateUserProfile(userProfileCreationParamsMinimal);
    co_await Authenticate(userProfileCreationParamsMinimal.email.value_or(""),
        userProfileCreationParamsMinimal.hpassword.value_or(""), false, false);
    co_await Welcome(createdText);
    AccountsHost::Current().TrackAction(AccountAction::ProfileCreated);
}

void ProfileController::UpdateProfileData()
{
    engine::Spawn(UpdateProfileDataAsync());
}

engine::Task<void> ProfileController::UpdateProfileDataAsync()
{
    const UserProfileUpdateParams record { userProfileData.allow_comms, userProfileData.birthday,
        userProfileData.country_code, userProfileData.gender, userProfileData.name, userProfileData.surname };
    engine::LogInfo("<color=orange>Updating user data with: " + record.ToString() + "</color>");
    co_await AccountsHost::Current().network().UpdateUserProfileData(
        EnvironmentDataManager::getUserProfile().value_or(""), record);
    engine::LogInfo("<color=green>user profile successfully updated</color>");
}

void ProfileController::LogOut()
{
    EnvironmentDataManager::logOutUser();
}

void ProfileController::ClearUserData()
{
    EnvironmentDataManager::logOutUser();
    userProfileData = {};
}

} // namespace quorin
