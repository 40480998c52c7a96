// The account and favourite queries of the network controller.

#include "app/api/NetworkController.h"

#include "app/api/NetworkQueries.h"
#include "app/api/QuorinEndPoints.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/net/RequestFailed.h"

#include "platform/Digest.h"

#include "engine/Log.h"

namespace quorin {
namespace {

using namespace DataSchemes;
using NetworkQueries::CacheFlag;

constexpr std::string_view existsMessage = "Exists";
constexpr int favouriteCode = 101;
// This text arrives in place of a JSON record, so GetProfile must compare it before parsing.
constexpr std::string_view noProfileReply = "Can't return the authenticated UserProfile";

// Passwords leave the device only as the lower-case hex SHA-1 of their UTF-8 bytes.
std::string PasswordHash(const std::string& password)
{
    // Gives 40 characters for any input, an empty password included.
    return platform::Sha1Hex(password);
}

} // namespace

engine::Task<AuthenticationReturn> NetworkController::Authenticate(
    std::string email, std::string password, bool allowErrorAction)
{
    // The password goes on as it came: hashing it here again would send the hash of a hash.
    co_return co_await NetworkQueries::One<AuthenticationReturn>(
        QuorinEndPoints::Authenticate(std::move(email), std::move(password), allowErrorAction));
}

engine::Task<bool> NetworkController::CheckCurrentPassword(std::string email, std::string password)
{
    std::shared_ptr<APIRequest> request
        = co_await QuorinEndPoints::Authenticate(std::move(email), std::move(password), false);
    // A wrong password is an expected outcome here, so the error action is off. The reply's
    // content is not read; having a response at all is the answer.
    request->allowErrorAction = false;
    co_await APIRequester::Instance().SendAsyncWithValidations(request);
    co_return request->hasResponse();
}

engine::Task<bool> NetworkController::ChangePassword(std::string oldPassword, std::string newPassword)
{
    // The new password's hash comes first. Both values are texts, so the compiler would not notice
    // a swap.
    UserProfilePasswordChangeParams change { PasswordHash(newPassword), PasswordHash(oldPassword) };
    const std::optional<std::string> profile = EnvironmentDataManager::getUserProfile();
    // Without a stored profile there is nothing to address the change to, so it fails before any
    // request.
    if (!profile) {
        engine::LogError("Could not get user profile.");
        co_return false;
    }
    std::shared_ptr<APIRequest> request = co_await QuorinEndPoints::PutUserProfilePassword(*profile, change);
    // Marked before the send, since the pipeline handles the request from there on.
    request->changePasswordRequest = true;
    co_await APIRequester::Instance().SendAsyncWithValidations(request);
    co_return request->hasResponse();
}

// Only this request's own outcome counts: an error of any other request
// reported meanwhile says nothing about this profile.
engine::Task<UserProfileData> NetworkController::GetProfile(std::string userProfileGUID)
{
    std::shared_ptr<APIRequest> request
        = co_await QuorinEndPoints::GetUserProfile(std::move(userProfileGUID));
    request->allowErrorAction = false;
    co_await APIRequester::Instance().SendAsyncWithValidations(request);
    // No response and the service's no-profile text both give an empty profile; anything else must
    // be a valid record or Parse throws RecordFormatError. Callers therefore cannot tell a failed
    // request from a missing profile.
    if (!request->hasResponse())
        co_return UserProfileData {};
    const std::string reply = request->GetString();
    if (reply == noProfileReply)
        co_return UserProfileData {};
    co_return Parse<UserProfileData>(reply);
}

engine::Task<UserProfileData> NetworkController::GetUserProfile(std::string user_profile_guid)
{
    co_return co_await NetworkQueries::One<UserProfileData>(
        QuorinEndPoints::GetUserProfile(std::move(user_profile_guid)));
}

engine::Task<void> NetworkController::UpdateUserProfileData(
    std::string userProfileGUID, UserProfileUpdateParams userProfileUpdateParams)
{
    co_await NetworkQueries::Change(
        QuorinEndPoints::PutUserProfile(std::move(userProfileGUID), std::move(userProfileUpdateParams)),
        "the profile could not be updated");
}

engine::Task<void> NetworkController::CreateUserProfile(UserProfileCreationParams userProfileUpdateParams)
{
    co_await NetworkQueries::Change(QuorinEndPoints::PostUserProfile(std::move(userProfileUpdateParams)),
        "the account could not be created");
}

engine::Task<void> NetworkController::CreateUserProfile(
    UserProfileCreationParamsMinimal userProfileUpdateParams)
{
    co_await NetworkQueries::Change(
        QuorinEndPoints::PostUserProfile(UserProfileCreationParams::From(userProfileUpdateParams)),
        "the account could not be created");
}

engine::Task<bool> NetworkController::GetExistMail(std::string mail)
{
    const auto reply
        = co_await NetworkQueries::One<SimpleEndPointReturn>(QuorinEndPoints::GetExistMail(std::move(mail)));
    // The match is exact and case-sensitive; any other message gives false.
    co_return reply.message == existsMessage;
}

engine::Task<bool> NetworkController::SendForgotPassword(std::string email)
{
    // Shared rather than a local captured by reference, because the handler stays on the request
    // and may outlive this coroutine. It starts true, so the answer is true unless an error was
    // raised.
    auto sent = std::make_shared<bool>(true);
    std::shared_ptr<APIRequest> request = co_await QuorinEndPoints::GetForgottenPassword(std::move(email));
    // Added before the sender's forwarding, so the error is still shown.
    request->onError.Add([sent](double, const std::string&) { *sent = false; });
    co_await APIRequester::Instance().SendAsyncWithValidations(request);
    co_return *sent;
}

engine::Task<void> NetworkController::DeleteUserProfile()
{
    co_await NetworkQueries::Change(
        QuorinEndPoints::DeleteUserProfile(EnvironmentDataManager::getUserProfile().value_or("")),
        "the account could not be deleted");
}

engine::Task<NetworkController::List<CountryCode>> NetworkController::GetCountryCodes(int page, int page_size)
{
    co_return co_await NetworkQueries::Many<CountryCode>(QuorinEndPoints::GetCountryCodes(page, page_size));
}

engine::Task<std::string> NetworkController::GetRandomPhrase()
{
    const auto reply = co_await NetworkQueries::One<EndPointReturn>(QuorinEndPoints::RandomPhrases());
    std::string phrase = reply.message.value_or("");
    // Example: uno\ndos, with a real backslash, has 8 characters and a match at 3. The two
    // characters become one line break, leaving 7, and the search resumes at 4, just past it.
    for (std::size_t at = phrase.find("\\n"); at != std::string::npos; at = phrase.find("\\n", at + 1))
        phrase.replace(at, 2, "\n");
    co_return phrase;
}

engine::Task<void> NetworkController::SetFavourite(std::string product_guid, bool isFavourite)
{
    // Send hands the request back, so its outcome can be checked here; a missing response becomes
    // an exception for the awaiting caller.
    std::shared_ptr<APIRequest> request = co_await NetworkQueries::Send(
        QuorinEndPoints::SetFavoriteStatus(std::move(product_guid), isFavourite));
    // The manager reports the change only once the service has taken it.
    if (!request->hasResponse())
        throw RequestFailed("the favourite could not be changed");
}

engine::Task<bool> NetworkController::GetFavourite(std::string product_guid)
{
    const auto reply = co_await NetworkQueries::One<SimpleEndPointReturn>(
        QuorinEndPoints::GetFavoriteStatus(std::move(product_guid)));
    // Code 101 marks the product as a favourite; any other code gives false.
    co_return reply.code == favouriteCode;
}

engine::Task<NetworkController::List<ProductData>> NetworkController::GetFavourites(int page, int page_size)
{
    co_return co_await NetworkQueries::Many<ProductData>(
        QuorinEndPoints::GetFavoriteProducts(page, page_size));
}

} // namespace quorin
