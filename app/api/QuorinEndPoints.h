#pragma once

#include "app/api/DataSchemes.h"
#include "app/net/APIRequest.h"

#include "engine/Task.h"

#include <memory>
#include <optional>
#include <string>

namespace quorin {

// The one place where the service API's paths, methods, query keys and
// headers are written. Each factory prepares, and never sends, one request:
// method and path under the sender's base URL, the "recognition_session"
// header (awaited: it may wait for the start-up initialisation), the query
// in its fixed order, the JSON body, and the cache flag.
class QuorinEndPoints {
public:
    using Request = engine::Task<std::shared_ptr<APIRequest>>;

    // The base URL the network controller hands to the sender; without a
    // trailing slash.
    static const std::string& API_URL();
    static void SetNewBaseURL(std::string newUrl);

    // The current recognition job; written after each job creation.
    static std::optional<std::string> recognition_job;

    // Identity
    static Request PostUserKey();
    static Request PostRecognitionSession(std::string user_key);

    // Recognition
    static Request PostRecognitionJob();
    static Request GetRecognitionStatus();
    static Request GetRecognitionResults();
    static Request PostAudioChunk(std::string audio_path, int chunk_index, std::string media_guid);

    // Media
    static Request GetMostSeenMedia(std::string time, int page, int page_size, int media_type);
    static Request GetMostRecentlyAddedMedia(std::string time, int page, int page_size, int media_type);
    static Request GetUsersMostSeenMedia(std::string time, int page, int page_size, int media_type);
    static Request PostTextSearch(std::string textToSearch, int page, int page_size);
    static Request GetFilm(std::string media_guid);
    static Request GetSerie(std::string media_guid);
    static Request GetTVSerieChapter(std::string media_guid);
    static Request GetSerieChapter(std::string media_guid);
    static Request GetSerieEpisodes(std::string media_guid, int season_number);
    static Request GetMediaClickViewNotification(std::string media_guid);

    // Products
    static Request GetMostSeenProducts(std::string media_guid, std::string time, int page, int page_size);
    static Request GetMostTVSerieSeenProducts(
        std::string media_guid, std::string time, int page, int page_size);
    static Request GetTimelineProducts(std::string media_guid, int page, int page_size, int just_outstanding);
    static Request GetUsersMostSeenProducts(std::string time, int page, int page_size);
    static Request GetProduct(std::string product_guid);
    static Request GetPurchaseLinks(std::string product_guid);
    static Request GetProductClickLinkNotification(std::string product_guid, std::string link_guid);
    static Request GetProductClickViewNotification(std::string product_guid);
    static Request GetFavoriteProducts(int page, int page_size);
    static Request GetFavoriteStatus(std::string product_guid);
    static Request SetFavoriteStatus(std::string product_guid, bool isFavorite);

    // Brands, retailers, countries
    static Request GetBrand(std::string brand_guid);
    static Request GetBrands(int page, int page_size);
    static Request GetMediaBrands(std::string media_guid, int page, int page_size);
    static Request GetRetailer(std::string retailer_guid);
    static Request GetRetailers(int page, int page_size);
    static Request GetCountryCodes(int page, int page_size);

    // Accounts
    static Request PostUserProfile(DataSchemes::UserProfileCreationParams userProfileCreationParams);
    static Request PostUserProfile(DataSchemes::UserProfileCreationParamsMinimal userProfileCreationParams);
    static Request GetExistMail(std::string email);
    static Request Authenticate(std::string email, std::string password, bool allowErrorAction);
    static Request GetUserProfile(std::string usersProfileGuid);
    static Request PutUserProfile(
        std::string guid, DataSchemes::UserProfileUpdateParams userProfileUpdateParams);
    static Request PutUserProfilePassword(
        std::string guid, DataSchemes::UserProfilePasswordChangeParams userProfilePasswordChangeParams);
    static Request GetForgottenPassword(std::string email);
    static Request DeleteUserProfile(std::string user_profile_guid);

    // Texts
    static Request RandomPhrases();
    static Request GetTextL10n(int textID);
};

} // namespace quorin
