#include "app/api/QuorinEndPoints.h"

#include "app/api/PathSegment.h"
#include "app/api/ServiceUrls.h"
#include "app/base/MaskedSecret.h"
#include "app/base/ProcessReset.h"
#include "app/net/AudioUploadBody.h"
#include "app/net/PipelineConfig.h"
#include "app/net/RequestContext.h"
#include "app/net/RequestFailed.h"

#include "engine/Delay.h"
#include "engine/Log.h"

#include <stdexcept>

namespace quorin {
namespace {

constexpr std::string_view sessionHeader = "recognition_session";

// A function-local static is set up on first use, so code that runs during static initialisation
// can already ask for it. The reference is writable, which lets SetNewBaseURL replace the text in
// place.
std::string& BaseUrl()
{
    static std::string url { ServiceUrls::production };
    return url;
}

std::shared_ptr<APIRequest> Make(std::string path, std::string method)
{
    return std::make_shared<APIRequest>(std::move(path), std::move(method), true);
}

// Steps 1 and 2 of every factory but the two identity requests.
engine::Task<std::shared_ptr<APIRequest>> WithSession(std::string path, std::string method)
{
    // Made while the app switches services, the request waits for the new
    // service's session: without it the service refuses the request.
    while (RequestContext::Current().SwitchingService())
        co_await engine::Delay { PipelineConfig::switchingServicePoll };
    auto request = Make(std::move(path), std::move(method));
    co_await request->SetHeader(std::string(sessionHeader), RequestContext::Current().RecognitionSessionId());
    co_return request;
}

// For requests that need nothing beyond path, method and header. Factories that add a body or a
// query of their own start from WithSession and clear canCache themselves.
engine::Task<std::shared_ptr<APIRequest>> Uncached(std::string path, std::string method)
{
    auto request = co_await WithSession(std::move(path), std::move(method));
    request->canCache = false;
    co_return request;
}

// Called after the time and media filters, which keeps the order of the query keys. The numbers
// are not checked, so zero or negative values go out as they come.
void AddPaging(APIRequest& request, int page, int page_size)
{
    request.SetQuery("page", std::to_string(page));
    request.SetQuery("page_size", std::to_string(page_size));
}

// lowestFilter decides from which media_type upward the filter is sent. With a limit of -1, type
// -1 is sent and -2 is left out; with a limit of 0, both are left out and the service gets no
// media_type key at all.
engine::Task<std::shared_ptr<APIRequest>> MediaList(
    std::string path, std::string time, int page, int page_size, int media_type, int lowestFilter, bool cache)
{
    auto request = co_await WithSession(std::move(path), "GET");
    request->SetQuery("time", time);
    if (media_type >= lowestFilter)
        request->SetQuery("media_type", std::to_string(media_type));
    AddPaging(*request, page, page_size);
    request->canCache = cache;
    co_return request;
}

engine::Task<std::shared_ptr<APIRequest>> PagedList(std::string path, int page, int page_size, bool cache)
{
    auto request = co_await WithSession(std::move(path), "GET");
    AddPaging(*request, page, page_size);
    request->canCache = cache;
    co_return request;
}

// Leaves canCache as the request was constructed, while MediaList and PagedList take it as an
// argument.
engine::Task<std::shared_ptr<APIRequest>> TimedProductList(
    std::string path, std::string time, int page, int page_size)
{
    auto request = co_await WithSession(std::move(path), "GET");
    request->SetQuery("time", time);
    AddPaging(*request, page, page_size);
    co_return request;
}

// Reads the job guid at the moment of the call, so a job created later does not change a request
// already prepared. With the guid "j7" and the suffix "/results" the path is
// "recognition_jobs/j7/results".
std::string JobPath(std::string_view suffix)
{
    return "recognition_jobs/" + QuorinEndPoints::recognition_job.value_or("") + std::string(suffix);
}

// Only the address is encoded. The suffix is appended afterwards, so its slashes still separate
// path segments, while a slash inside the address becomes %2F.
std::string ByEmail(const std::string& email, std::string_view suffix)
{
    return "user_profiles/by_email/" + EncodePathSegment(email) + std::string(suffix);
}

} // namespace

// Empty until NetworkController::PostRecognitionJob has stored the first guid, and overwritten
// with each new job.
std::optional<std::string> QuorinEndPoints::recognition_job;

namespace {

const ProcessReset forgetJob { "QuorinEndPoints", [] { QuorinEndPoints::recognition_job.reset(); } };

} // namespace

// Returns a reference to the shared string, not a copy: whoever keeps it sees a later
// SetNewBaseURL.
const std::string& QuorinEndPoints::API_URL()
{
    return BaseUrl();
}

void QuorinEndPoints::SetNewBaseURL(std::string newUrl)
{
    BaseUrl() = std::move(newUrl);
}

// Goes through Make alone, so it does not wait for a session header. The key it asks for is an
// input of PostRecognitionSession, which makes this the first of the two identity steps.
QuorinEndPoints::Request QuorinEndPoints::PostUserKey()
{
    const std::string deviceId = RequestContext::Current().DeviceIdentifier();
    engine::LogInfo("Sending User Key request with device_id param: " + MaskedSecret(deviceId));
    auto request = Make("user_keys", "POST");
    // Has to be set before the request is returned, since the sender gets nothing but the request
    // to tell it that the reply is confidential.
    request->replyHoldsCredentials = true;
    request->SetBody(DataSchemes::ToJson(DataSchemes::UserKeyCreationParamsData { deviceId }));
    co_return request;
}

// The second identity step: sends locale, user key and a shortened version to open a session. It
// cannot carry the session header, because the session is what it asks for.
QuorinEndPoints::Request QuorinEndPoints::PostRecognitionSession(std::string user_key)
{
    RequestContext& context = RequestContext::Current();
    const std::string version = context.ApplicationVersion();
    // Guards the substr(2) below, which throws out_of_range for a shorter string. Exactly two
    // characters pass and leave an empty version; "1.4.2" is sent as "4.2". The exception reaches
    // whoever awaits the request.
    if (version.size() < 2)
        throw std::invalid_argument("the application version \"" + version + "\" is too short to send");
    const std::string locale = context.CurrentLocale();
    engine::LogError(locale);
    auto request = Make("recognition_sessions", "POST");
    request->replyHoldsCredentials = true;
    request->SetBody(DataSchemes::ToJson(
        DataSchemes::RecognitionSessionCreationParamsData { locale, user_key, version.substr(2) }));
    request->canCache = false;
    co_return request;
}

QuorinEndPoints::Request QuorinEndPoints::PostRecognitionJob()
{
    co_return co_await Uncached("recognition_jobs", "POST");
}

QuorinEndPoints::Request QuorinEndPoints::GetRecognitionStatus()
{
    co_return co_await Uncached(JobPath(""), "GET");
}

QuorinEndPoints::Request QuorinEndPoints::GetRecognitionResults()
{
    co_return co_await Uncached(JobPath("/results"), "GET");
}

// Uses the APIRequest constructor for uploads instead of Make, so the session header has to be
// added here by hand. The job guid is part of the path, which ties each chunk to the job that is
// current when it is prepared.
QuorinEndPoints::Request QuorinEndPoints::PostAudioChunk(
    std::string audio_path, int chunk_index, std::string media_guid)
{
    auto request = std::make_shared<APIRequest>(JobPath("/recognition_chunks"), audio_path, chunk_index);
    // The body is optional: without one, no uploader is set and the remaining steps still run.
    if (std::optional<UploadBody> body = AudioUploadBody(audio_path))
        request->SetUploader(std::move(*body));
    co_await request->SetHeader(std::string(sessionHeader), RequestContext::Current().RecognitionSessionId());
    // Tells the service the position of the chunk. It is the same index the constructor received,
    // so both must stay in step.
    request->SetQuery("chunk_order", std::to_string(chunk_index));
    // An empty guid means that no medium is given, and the key is then left out rather than sent
    // without a value.
    if (!media_guid.empty())
        request->SetQuery("media_guid", media_guid);
    request->SetContentType("Accept", "application/json");
    request->canCache = false;
    co_return request;
}

QuorinEndPoints::Request QuorinEndPoints::GetMostSeenMedia(
    std::string time, int page, int page_size, int media_type)
{
    // -1 (series) is a filter here; -2 asks for none.
    co_return co_await MediaList(
        "media/findByMostViewed", std::move(time), page, page_size, media_type, -1, true);
}

// The limit of 0 keeps type -1 out of the query, unlike in GetMostSeenMedia. Caching is off
// already at this stage, so callers need no flag for it.
QuorinEndPoints::Request QuorinEndPoints::GetMostRecentlyAddedMedia(
    std::string time, int page, int page_size, int media_type)
{
    engine::LogInfo("RSID=" + MaskedSecret(RequestContext::Current().RecognitionSessionId()));
    co_return co_await MediaList(
        "media/findByMostRecentlyAdded", std::move(time), page, page_size, media_type, 0, false);
}

// Same limit of 0 as the recently added list, but prepared as cacheable; a caller who wants a
// fresh history has to pass CacheFlag::Off.
QuorinEndPoints::Request QuorinEndPoints::GetUsersMostSeenMedia(
    std::string time, int page, int page_size, int media_type)
{
    co_return co_await MediaList(
        "media/findByMyViewHistory", std::move(time), page, page_size, media_type, 0, true);
}

// A search is a POST because its text goes into the body. Paging still belongs to the query, as in
// the GET lists.
QuorinEndPoints::Request QuorinEndPoints::PostTextSearch(std::string textToSearch, int page, int page_size)
{
    auto request = co_await WithSession("media", "POST");
    AddPaging(*request, page, page_size);
    request->SetBody(DataSchemes::ToJson(DataSchemes::MediaTextSearchParamsData { textToSearch }));
    request->canCache = false;
    co_return request;
}

// Guids are joined to the path as given, here and in the factories below. Only e-mail addresses
// pass through EncodePathSegment, so a guid must already be fit for a path.
QuorinEndPoints::Request QuorinEndPoints::GetFilm(std::string media_guid)
{
    co_return co_await WithSession("media/films/" + media_guid, "GET");
}

QuorinEndPoints::Request QuorinEndPoints::GetSerie(std::string media_guid)
{
    co_return co_await WithSession("media/tv_series/" + media_guid, "GET");
}

QuorinEndPoints::Request QuorinEndPoints::GetTVSerieChapter(std::string media_guid)
{
    co_return co_await WithSession("media/tv_series_chapters/" + media_guid, "GET");
}

// A second name for GetTVSerieChapter; both prepare the same request.
QuorinEndPoints::Request QuorinEndPoints::GetSerieChapter(std::string media_guid)
{
    co_return co_await GetTVSerieChapter(std::move(media_guid));
}

QuorinEndPoints::Request QuorinEndPoints::GetSerieEpisodes(std::string media_guid, int season_number)
{
    auto request = co_await WithSession("media/tv_series/" + media_guid + "/chapters", "GET");
    // The key is sent with exactly this spelling, and altering it here alters what the service
    // receives.
    request->SetQuery("seasson_number", std::to_string(season_number));
    co_return request;
}

// A GET that reports an event. It must stay uncached, because a reply taken from a cache would
// mean that the view is never reported.
QuorinEndPoints::Request QuorinEndPoints::GetMediaClickViewNotification(std::string media_guid)
{
    co_return co_await Uncached("media/" + media_guid + "/actions/view", "GET");
}

QuorinEndPoints::Request QuorinEndPoints::GetMostSeenProducts(
    std::string media_guid, std::string time, int page, int page_size)
{
    co_return co_await TimedProductList(
        "media/" + media_guid + "/products/findByMostViewed", std::move(time), page, page_size);
}

// Differs from GetMostSeenProducts only in the tv_series segment of the path, so a series guid
// belongs here and a film or episode guid there.
QuorinEndPoints::Request QuorinEndPoints::GetMostTVSerieSeenProducts(
    std::string media_guid, std::string time, int page, int page_size)
{
    co_return co_await TimedProductList(
        "media/tv_series/" + media_guid + "/products/findByMostViewed", std::move(time), page, page_size);
}

QuorinEndPoints::Request QuorinEndPoints::GetTimelineProducts(
    std::string media_guid, int page, int page_size, int just_outstanding)
{
    auto request = co_await WithSession("media/" + media_guid + "/ptl", "GET");
    AddPaging(*request, page, page_size);
    request->SetQuery("just_outstanding", std::to_string(just_outstanding));
    co_return request;
}

QuorinEndPoints::Request QuorinEndPoints::GetUsersMostSeenProducts(std::string time, int page, int page_size)
{
    co_return co_await TimedProductList("products/findByMostViewed", std::move(time), page, page_size);
}

QuorinEndPoints::Request QuorinEndPoints::GetProduct(std::string product_guid)
{
    co_return co_await WithSession("products/" + product_guid, "GET");
}

QuorinEndPoints::Request QuorinEndPoints::GetPurchaseLinks(std::string product_guid)
{
    co_return co_await WithSession("products/" + product_guid + "/purchase_links", "GET");
}

QuorinEndPoints::Request QuorinEndPoints::GetProductClickLinkNotification(
    std::string product_guid, std::string link_guid)
{
    co_return co_await Uncached(
        "products/" + product_guid + "/purchase_links/" + link_guid + "/actions/click", "GET");
}

QuorinEndPoints::Request QuorinEndPoints::GetProductClickViewNotification(std::string product_guid)
{
    co_return co_await Uncached("products/" + product_guid + "/actions/view", "GET");
}

// Uncached because SetFavoriteStatus can change this list between two calls.
QuorinEndPoints::Request QuorinEndPoints::GetFavoriteProducts(int page, int page_size)
{
    co_return co_await PagedList("products/findByFavorite", page, page_size, false);
}

QuorinEndPoints::Request QuorinEndPoints::GetFavoriteStatus(std::string product_guid)
{
    co_return co_await Uncached("products/" + product_guid + "/favorite_status", "GET");
}

// The new state travels in the query as "1" or "0", and the PUT has no body. It uses the same path
// that GetFavoriteStatus reads.
QuorinEndPoints::Request QuorinEndPoints::SetFavoriteStatus(std::string product_guid, bool isFavorite)
{
    auto request = co_await WithSession("products/" + product_guid + "/favorite_status", "PUT");
    request->SetQuery("favorite", isFavorite ? "1" : "0");
    request->canCache = false;
    co_return request;
}

QuorinEndPoints::Request QuorinEndPoints::GetBrand(std::string brand_guid)
{
    co_return co_await WithSession("brands/" + brand_guid, "GET");
}

QuorinEndPoints::Request QuorinEndPoints::GetBrands(int page, int page_size)
{
    co_return co_await PagedList("brands", page, page_size, true);
}

// The medium is a query key here, not part of the path as in the product lists, and it comes
// before the paging.
QuorinEndPoints::Request QuorinEndPoints::GetMediaBrands(std::string media_guid, int page, int page_size)
{
    auto request = co_await WithSession("brands/findByMedia", "GET");
    request->SetQuery("media_guid", media_guid);
    AddPaging(*request, page, page_size);
    co_return request;
}

QuorinEndPoints::Request QuorinEndPoints::GetRetailer(std::string retailer_guid)
{
    co_return co_await WithSession("retailers/" + retailer_guid, "GET");
}

QuorinEndPoints::Request QuorinEndPoints::GetRetailers(int page, int page_size)
{
    co_return co_await PagedList("retailers", page, page_size, true);
}

QuorinEndPoints::Request QuorinEndPoints::GetCountryCodes(int page, int page_size)
{
    co_return co_await PagedList("country_codes", page, page_size, true);
}

// Both overloads post to the same path. The type of the argument alone decides which fields the
// JSON body has.
QuorinEndPoints::Request QuorinEndPoints::PostUserProfile(
    DataSchemes::UserProfileCreationParams userProfileCreationParams)
{
    auto request = co_await WithSession("user_profiles", "POST");
    request->SetBody(DataSchemes::ToJson(userProfileCreationParams));
    request->canCache = false;
    co_return request;
}

QuorinEndPoints::Request QuorinEndPoints::PostUserProfile(
    DataSchemes::UserProfileCreationParamsMinimal userProfileCreationParams)
{
    auto request = co_await WithSession("user_profiles", "POST");
    request->SetBody(DataSchemes::ToJson(userProfileCreationParams));
    request->canCache = false;
    co_return request;
}

QuorinEndPoints::Request QuorinEndPoints::GetExistMail(std::string email)
{
    co_return co_await Uncached(ByEmail(email, "/exists"), "GET");
}

// The address is in the path, the password only in the body. allowErrorAction is copied to the
// request, so each caller decides how a failed login is handled.
QuorinEndPoints::Request QuorinEndPoints::Authenticate(
    std::string email, std::string password, bool allowErrorAction)
{
    auto request = co_await WithSession(ByEmail(email, "/actions/authenticate"), "POST");
    request->SetBody(DataSchemes::ToJson(DataSchemes::UserProfileAuthenticationParams { password }));
    request->canCache = false;
    request->allowErrorAction = allowErrorAction;
    co_return request;
}

QuorinEndPoints::Request QuorinEndPoints::GetUserProfile(std::string usersProfileGuid)
{
    co_return co_await Uncached("user_profiles/" + usersProfileGuid, "GET");
}

QuorinEndPoints::Request QuorinEndPoints::PutUserProfile(
    std::string guid, DataSchemes::UserProfileUpdateParams userProfileUpdateParams)
{
    auto request = co_await WithSession("user_profiles/" + guid, "PUT");
    request->SetBody(DataSchemes::ToJson(userProfileUpdateParams));
    request->canCache = false;
    co_return request;
}

// Has its own sub-path and body type, so PutUserProfile can update a profile without touching the
// password.
QuorinEndPoints::Request QuorinEndPoints::PutUserProfilePassword(
    std::string guid, DataSchemes::UserProfilePasswordChangeParams userProfilePasswordChangeParams)
{
    auto request = co_await WithSession("user_profiles/" + guid + "/password", "PUT");
    request->SetBody(DataSchemes::ToJson(userProfilePasswordChangeParams));
    request->canCache = false;
    co_return request;
}

// A GET with an effect: each call asks the service to send a mail, so an answer from a cache would
// leave the mail unsent.
QuorinEndPoints::Request QuorinEndPoints::GetForgottenPassword(std::string email)
{
    co_return co_await Uncached(ByEmail(email, "/actions/send_forgotten_password_mail"), "GET");
}

QuorinEndPoints::Request QuorinEndPoints::DeleteUserProfile(std::string user_profile_guid)
{
    auto request = co_await WithSession("user_profiles/" + user_profile_guid, "DELETE");
    // Awaited like the session header, so both are in place before the request is returned.
    co_await request->SetHeader("method", "0");
    request->canCache = false;
    co_return request;
}

// Uncached, since a stored reply would bring the same phrases again.
QuorinEndPoints::Request QuorinEndPoints::RandomPhrases()
{
    co_return co_await Uncached("random_phrases", "GET");
}

// The number becomes the last path segment in decimal, so 42 asks for "l10n_str/42".
QuorinEndPoints::Request QuorinEndPoints::GetTextL10n(int textID)
{
    auto request = co_await WithSession("l10n_str/" + std::to_string(textID), "GET");
    co_await request->SetHeader("method", "0");
    request->canCache = false;
    co_return request;
}

} // namespace quorin
