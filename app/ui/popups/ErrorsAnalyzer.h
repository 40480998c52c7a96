#pragma once

#include "engine/Task.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// The pictures an error pop-up shows beside its text. The screen design
// draws each one; the analyzer only names which.
enum class ErrorPicture { noTitleFound, slowNetwork, noCorrectFormat, serverIssues, loginTexture };

// The node name the design gives a picture ("slowNetwork").
std::string_view ErrorPictureName(ErrorPicture picture);

// Turns an error's code and the service's message into the text and the
// picture the user sees. The texts are numbered texts in the current
// language; the ones an error may need are fetched ahead, while the
// service answers, so that an error saying the service cannot be reached
// does not itself wait on the service.
class ErrorsAnalyzer {
public:
    // The numbered texts of the error pop-up, and when each is shown.
    static constexpr int unknownProfileText = 133; // "Can't find the UserProfile"
    static constexpr int loginFailedText = 134; // "Login unsuccessful"
    static constexpr int titleNotFoundText = 135; // code -1000
    static constexpr int noConnectionText = 136; // code 0, 3xx, 600 and above
    static constexpr int badRequestText = 137; // 4xx
    static constexpr int serverErrorText = 138; // 5xx
    static constexpr std::array<int, 6> errorTexts { unknownProfileText, loginFailedText, titleNotFoundText,
        noConnectionText, badRequestText, serverErrorText };
    // Codes the app gives its own errors.
    static constexpr int noConnectionCode = 0;
    static constexpr int titleNotFoundCode = -1000;
    // Pictures from this code down go with the welcome messages.
    static constexpr int welcomeCode = -2000;

    // The text for the error: the numbered text that the message or the
    // code calls for, or "ERROR " and the message when neither calls for
    // one. Fails when the text can be neither found nor fetched.
    static engine::Task<std::string> GetErrorMessage(int errorCode, std::string errorMessage);
    static ErrorPicture GetErrorTexture(int errorCode);

    // Which numbered text the error calls for; none for the codes whose text
    // is the message itself.
    static std::optional<int> ErrorTextId(int errorCode, std::string_view errorMessage);

    // Fetches, in the current language, every error text that is neither in
    // memory nor stored and not already on its way. Started, not awaited.
    static void FetchMissingErrorTexts();

private:
    // The stored text, or the one fetch of it under way, or a new fetch.
    // A text whose fetch fails is not fetched again for the error that
    // failure raises: an unreachable service would otherwise keep raising
    // errors whose texts it cannot deliver.
    static engine::Task<std::string> ErrorText(int textId);
    static engine::Task<std::string> Fetch(int textId);
};

} // namespace quorin
