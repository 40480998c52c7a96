/*
 * Maps an error's code and message to a numbered text and a picture, and gets that text from
 * TranslationManager. GetErrorMessage picks the number with ErrorTextId and hands it to ErrorText,
 * which returns a stored text, waits for a fetch under way or starts one through Fetch. The shared
 * set of numbers in flight ties these together: Fetch keeps its number there while it runs, and
 * both ErrorText and FetchMissingErrorTexts consult it before starting another.
 */
#include "app/ui/popups/ErrorsAnalyzer.h"

#include "app/l10n/TranslationManager.h"

#include "engine/Delay.h"
#include "engine/Spawn.h"

#include <chrono>
#include <set>
#include <stdexcept>

namespace quorin {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view unknownProfileMessage = "Can't find the UserProfile";
constexpr std::string_view loginFailedMessage = "Login unsuccessful";
// How often an error whose text is on its way looks whether it arrived.
constexpr auto fetchPoll = 50ms;

// Texts being fetched now, by number.
std::set<int>& fetching()
{
    static std::set<int> ids;
    return ids;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace

std::string_view ErrorPictureName(ErrorPicture picture)
{
    switch (picture) {
    case ErrorPicture::noTitleFound:
        return "noTitleFound";
    case ErrorPicture::slowNetwork:
        return "slowNetwork";
    case ErrorPicture::noCorrectFormat:
        return "noCorrectFormat";
    case ErrorPicture::serverIssues:
        return "serverIssues";
    case ErrorPicture::loginTexture:
        return "loginTexture";
    }
    return "slowNetwork";
}

std::optional<int> ErrorsAnalyzer::ErrorTextId(int errorCode, std::string_view errorMessage)
{
    // The message is tested before the code, so a 401 whose message contains "Login unsuccessful"
    // gives 134 rather than the 4xx text 137.
    if (Contains(errorMessage, unknownProfileMessage))
        return unknownProfileText;
    if (Contains(errorMessage, loginFailedMessage))
        return loginFailedText;
    if (errorCode == noConnectionCode)
        return noConnectionText;
    if (errorCode == titleNotFoundCode)
        return titleNotFoundText;
    if (errorCode >= 300 && errorCode <= 399)
        return noConnectionText;
    if (errorCode >= 400 && errorCode <= 499)
        return badRequestText;
    if (errorCode >= 500 && errorCode <= 599)
        return serverErrorText;
    if (errorCode >= 600)
        return noConnectionText;
    // Left are 1 to 299 and the negatives other than -1000; a 200 thus reads "ERROR " and its
    // message.
    return std::nullopt;
}

ErrorPicture ErrorsAnalyzer::GetErrorTexture(int errorCode)
{
    if (errorCode == noConnectionCode)
        return ErrorPicture::slowNetwork;
    if (errorCode == titleNotFoundCode)
        return ErrorPicture::noTitleFound;
    if (errorCode >= 400 && errorCode <= 499)
        return ErrorPicture::noCorrectFormat;
    if (errorCode >= 500 && errorCode <= 599)
        return ErrorPicture::serverIssues;
    // titleNotFoundCode is above this limit: -2000 and -2500 get loginTexture, while -1500 falls
    // through to slowNetwork.
    if (errorCode <= welcomeCode)
        return ErrorPicture::loginTexture;
    // 3xx, 600 and above, and every other code.
    return ErrorPicture::slowNetwork;
}

engine::Task<std::string> ErrorsAnalyzer::GetErrorMessage(int errorCode, std::string errorMessage)
{
    const std::optional<int> textId = ErrorTextId(errorCode, errorMessage);
    if (!textId)
        co_return "ERROR " + errorMessage;
    co_return co_await ErrorText(*textId);
}

engine::Task<std::string> ErrorsAnalyzer::ErrorText(int textId)
{
    if (std::optional<std::string> stored = TranslationManager::StoredText(textId))
        co_return std::move(*stored);
    if (!fetching().contains(textId))
        co_return co_await Fetch(textId);
    // A waiter gets no result from the other fetch; it sleeps until the number leaves the set,
    // then looks in the store. Finding nothing there is taken as a failed fetch and throws.
    while (fetching().contains(textId))
        co_await engine::Delay { fetchPoll };
    if (std::optional<std::string> arrived = TranslationManager::StoredText(textId))
        co_return std::move(*arrived);
    throw std::runtime_error("text " + std::to_string(textId) + " could not be fetched");
}

engine::Task<std::string> ErrorsAnalyzer::Fetch(int textId)
{
    // Out of the set however the fetch ends, even dropped with its engine.
    struct InFlight {
        int id;
        explicit InFlight(int textId)
            : id(textId)
        {
            fetching().insert(id);
        }
        ~InFlight() { fetching().erase(id); }
        InFlight(const InFlight&) = delete;
        InFlight& operator=(const InFlight&) = delete;
    };
    // Lives in the coroutine frame across the co_await, so the number stays in the set until the
    // fetch returns, throws or is destroyed.
    const InFlight inFlight(textId);
    co_return co_await TranslationManager::GetTextAsync(textId);
}

void ErrorsAnalyzer::FetchMissingErrorTexts()
{
    for (const int textId : errorTexts)
        if (!fetching().contains(textId) && !TranslationManager::StoredText(textId))
            engine::Spawn(Fetch(textId));
}

} // namespace quorin
