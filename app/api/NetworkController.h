#pragma once

#include "app/api/DataSchemes.h"
#include "app/base/Controller.h"
#include "app/net/APIRequest.h"
#include "app/net/RequestContext.h"

#include "engine/Event.h"
#include "engine/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorin {

class PopUpsController;

// The typed client of the service and the owner of the app's identity
// towards it: the device's user key and the recognition session, which every
// request carries. One class in three sources: the session (here and in
// NetworkController.cpp), the content queries and the account queries.
class NetworkController final : public Controller {
public:
    template <class T> using List = std::optional<std::vector<T>>;

    // Look-back windows of the list queries, in seconds, as the service
    // takes them: as texts.
    const std::string dayInSeconds { "86400" };
    const std::string weekInSeconds { "604800" };
    const std::string monthInSeconds { "2629743" };
    const std::string threeMonthsInSeconds { "7889229" };
    const std::string yearInSeconds { "31556926" };

    // True once a recognition session is known to be available in this
    // process (false again while one is renewed); the start-up routine
    // waits for it.
    static inline bool isRSInitialized { false };
    // Initialize runs its body once per process.
    static inline bool isInitializeCalled { false };

    // Registers with the manager and points the request sender at the
    // catalogue's base URL.
    explicit NetworkController(Manager& manager);

    // ---- Session ----

    // Obtains the user key and then the recognition session. A start that
    // fails (no network) tries again after 1, 2, 4 ... up to 30 seconds,
    // until it has a session or the service says this version must update.
    engine::Task<void> Initialize();
    // After the developer screen changed the base URL.
    engine::Task<void> InitializeFromUrlChange();
    // True when a recognition session is available afterwards.
    engine::Task<bool> GetRecognitionSession();
    // Checks again for a session; gets a new one if the stored one was removed.
    engine::Task<void> SessionReload();
    // Renews the session, then re-sends `apiRequest` with it and hands it to
    // `callback`; when no session can be had, `callback` gets nullptr and
    // nothing is sent. Started, not awaited.
    void OnErrorSessionReload(
        std::shared_ptr<APIRequest> apiRequest, RequestContext::ResendCallback callback);
    // Raises onError when someone listens; otherwise nothing happens.
    void DisplayError(double errorCode, std::string errorMessage);
    void SetNewBaseURL(std::string newUrl);
    // Forgets the stored key and session, the cached user-key reply and the
    // last recognition job.
    void ClearUserData();

    std::string GetBaseURL() const;
    std::string UserKeyUrl() const;
    std::optional<std::string> GetRecognitionJobGUID() const { return recognitionJobData.guid; }

    engine::Event<double, std::string> onError;
    // The user key came from the cached reply: this is not the first start.
    engine::Event<> onUserKeyFromCache;
    DataSchemes::RecognitionJobData recognitionJobData {};
    // Set while the request pipeline's recovery is creating a new session.
    bool gettingNewRecognition { false };
    // Set from a change of the service's address until its session is known.
    bool switchingService { false };

    // ---- Content ----

    engine::Task<List<DataSchemes::MediaData>> GetMostSeenMedia(int page, int pageSize);
    engine::Task<List<DataSchemes::MediaData>> GetUsersMostSeenMedia(int page, int pageSize);
    engine::Task<List<DataSchemes::MediaData>> GetMostRecentlyAddedMedia(int page, int pageSize);
    // Series first, then films, both from page 0; `page` is not used.
    engine::Task<std::vector<DataSchemes::MediaData>> GetAllMediaByMostSeen(int page, int pageSize);
    engine::Task<List<DataSchemes::MediaData>> PostTextSearch(std::string text, int page, int page_size);
    // Empty for a media type that names no kind, without a request.
    engine::Task<DataSchemes::BaseMediaData> GetMedia(DataSchemes::MediaData mediaData);
    engine::Task<DataSchemes::BaseMediaData> GetTVSerieFromChapter(
        DataSchemes::TVSeriesChapterData tvChapterData);
    engine::Task<DataSchemes::TVSeriesChapterData> GetSerieChapter(std::string media_guid);
    engine::Task<std::string> GetMediaTitle(DataSchemes::MediaData mediaData);
    // An episode's title is its series' title.
    engine::Task<std::string> GetMediaTitle(DataSchemes::BaseMediaData mediaData);
    // For an episode: "series title : episode title".
    engine::Task<std::string> GetMediaTitle(std::string mediaGuid, int type);
    engine::Task<List<DataSchemes::MediaData>> GetSerieChapters(std::string serie_guid, int seasonNumber);
    // Every episode of every season, seasons in order; none for a film.
    engine::Task<List<DataSchemes::MediaData>> GetSerieChapters(
        DataSchemes::BaseMediaData mediaData, int seasonNumber);
    engine::Task<List<DataSchemes::ProductData>> GetMostSeenProducts(
        std::string mediaGuid, int page, int pageSize);
    engine::Task<List<DataSchemes::ProductData>> GetMostSeenProducts(
        DataSchemes::BaseMediaData mediaData, int page, int pageSize);
    engine::Task<List<DataSchemes::ProductData>> GetMostTVSerieSeenProducts(
        std::string mediaGuid, int page, int pageSize);
    engine::Task<List<DataSchemes::ProductTimelineData>> GetProductsInTimeline(
        std::string media_guid, int page, int productsByPage, int just_outstanding);
    engine::Task<DataSchemes::ProductData> GetProduct(std::string productGUID);
    engine::Task<DataSchemes::BrandData> GetBrand(std::string brandGUID);
    engine::Task<List<DataSchemes::PurchaseLinkData>> GetPurchaseLinks(std::string productGUID);
    engine::Task<DataSchemes::RetailerData> GetRetailerData(std::string retailerGUID);
    engine::Task<void> GetMediaClickViewNotification(std::string media_guid);
    engine::Task<void> GetProductClickViewNotification(std::string product_guid);
    engine::Task<void> GetProductClickLinkNotification(std::string product_guid, std::string link_guid);
    // Stores the job and makes the chunk, status and result requests address it.
    engine::Task<void> PostRecognitionJob();
    // Deletes the chunk file afterwards, whether the upload worked or not.
    engine::Task<void> PostAudioChunk(std::string audio_path, int chunk_index, std::string media_guid);
    engine::Task<DataSchemes::RecognitionJobData> GetRecognitionStatus();
    engine::Task<List<DataSchemes::RecognitionJobResultData>> GetRecognitionResults();
    engine::Task<DataSchemes::TextL10N> GetTextL10n(int id);

    // ---- Account and favourites ----

    // `password` is the hash.
    engine::Task<DataSchemes::AuthenticationReturn> Authenticate(
        std::string email, std::string password, bool allowErrorAction);
    // Whether the service accepts the address and the hash; shows no error.
    engine::Task<bool> CheckCurrentPassword(std::string email, std::string password);
    // Takes the plain passwords and sends only their hashes.
    engine::Task<bool> ChangePassword(std::string oldPassword, std::string newPassword);
    // An empty profile when the service does not give this session's one.
    engine::Task<DataSchemes::UserProfileData> GetProfile(std::string userProfileGUID);
    engine::Task<DataSchemes::UserProfileData> GetUserProfile(std::string user_profile_guid);
    engine::Task<void> UpdateUserProfileData(
        std::string userProfileGUID, DataSchemes::UserProfileUpdateParams userProfileUpdateParams);
    engine::Task<void> CreateUserProfile(DataSchemes::UserProfileCreationParams userProfileUpdateParams);
    engine::Task<void> CreateUserProfile(
        DataSchemes::UserProfileCreationParamsMinimal userProfileUpdateParams);
    engine::Task<bool> GetExistMail(std::string mail);
    engine::Task<bool> SendForgotPassword(std::string email);
    engine::Task<void> DeleteUserProfile();
    engine::Task<List<DataSchemes::CountryCode>> GetCountryCodes(int page, int page_size);
    // The phrase with every "\n" (backslash, n) made a line break.
    engine::Task<std::string> GetRandomPhrase();
    // Fails when the service did not take the change.
    engine::Task<void> SetFavourite(std::string product_guid, bool isFavourite);
    engine::Task<bool> GetFavourite(std::string product_guid);
    engine::Task<List<DataSchemes::ProductData>> GetFavourites(int page, int page_size);

private:
    // One round of the start: whether it is over (a session, or an update
    // required); false asks for another round.
    engine::Task<bool> InitializeOnce();
    // Nullptr until the pop-up hub is attached (it is made after this).
    PopUpsController* PopUps() const;
    void ListenToRequester();
    static engine::Task<void> RenewAndResend(NetworkController* self, std::shared_ptr<APIRequest> apiRequest,
        RequestContext::ResendCallback callback);
    void LogSessionRenewed() const;

    bool _listeningToRequester { false };
    bool _mustUpgrade { false };
};

} // namespace quorin
