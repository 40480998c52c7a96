/*
 * Implements the Store interface on a SQLite file, so callers holding a Store can read and write
 * sessions, media, products, accounts and reference data without knowing about the database.
 * Constructing the object opens the file and brings its schema up to date, and the queries
 * declared here come after that. The calls share one connection pool, the single piece of state
 * the class declares. Times come in as arguments, so rows written by one call and cut-offs given
 * to another must be measured on the same clock.
 */
#pragma once

#include "service/store/ConnectionPool.h"
#include "service/store/Store.h"

namespace service {

class SqliteStore final : public Store {
public:
    // Opens (creating if needed) the file and migrates it.
    SqliteStore(const std::string& path, std::size_t maxConnections);

    // The returned key can differ from `newKey`: a device seen before keeps its earlier one.
    // Callers must go on with the result, not with the key they proposed.
    std::string UserKeyForDevice(
        const std::string& deviceId, const std::string& newKey, std::int64_t now) override;
    bool UserKeyExists(const std::string& userKey) override;
    void InsertSession(const SessionRecord& session) override;
    std::optional<SessionRecord> FindSession(const std::string& guid) override;
    void TouchSession(const std::string& guid, std::int64_t now) override;
    // The profile is optional so that one call serves both login and logout: a guid ties the
    // session to a profile, an empty optional leaves it with none.
    void SetSessionProfile(const std::string& guid, const std::optional<std::string>& profileGuid) override;

    std::optional<MediaRecord> FindMedia(const std::string& guid) override;
    std::vector<MediaRef> MostViewedMedia(
        std::int64_t since, std::optional<MediaType> type, PageRequest page) override;
    std::vector<MediaRef> RecentlyAddedMedia(
        std::int64_t since, std::optional<MediaType> type, PageRequest page) override;
    std::vector<MediaRef> ViewHistory(
        const Viewer& viewer, std::int64_t since, std::optional<MediaType> type, PageRequest page) override;
    // The keywords must already have gone through FoldForSearch: "Él Ñandú" has to arrive as "el
    // nandu".
    std::vector<MediaRef> SearchMediaTitles(const std::string& foldedKeywords, PageRequest page) override;
    std::vector<MediaRef> EpisodesOfSeason(const std::string& seriesGuid, int season) override;
    void RecordMediaView(const std::string& mediaGuid, const Viewer& viewer, std::int64_t now) override;

    std::optional<ProductRecord> FindProduct(const std::string& guid) override;
    std::vector<ProductRecord> MostViewedProductsOfMedia(
        const std::string& mediaGuid, std::int64_t since, PageRequest page) override;
    std::vector<ProductRecord> MostViewedProductsOfSeries(
        const std::string& seriesGuid, std::int64_t since, PageRequest page) override;
    std::vector<ProductRecord> MostViewedProductsOfViewer(
        const Viewer& viewer, std::int64_t since, PageRequest page) override;
    std::vector<TimelineRecord> Timeline(
        const std::string& mediaGuid, bool justOutstanding, PageRequest page) override;
    std::vector<PurchaseLinkRecord> PurchaseLinks(const std::string& productGuid) override;
    std::optional<PurchaseLinkRecord> FindPurchaseLink(const std::string& guid) override;
    void RecordProductView(const std::string& productGuid, const Viewer& viewer, std::int64_t now) override;
    // Takes the whole link record, not its guid, so a caller that holds just a guid has to fetch
    // the record with FindPurchaseLink first.
    void RecordLinkClick(const PurchaseLinkRecord& link, const Viewer& viewer, std::int64_t now) override;

    std::optional<BrandRecord> FindBrand(const std::string& guid) override;
    std::vector<BrandRecord> Brands(PageRequest page) override;
    std::vector<BrandRecord> BrandsOfMedia(const std::string& mediaGuid, PageRequest page) override;
    std::optional<RetailerRecord> FindRetailer(const std::string& guid) override;
    std::vector<RetailerRecord> Retailers(PageRequest page) override;

    bool IsFavourite(const std::string& profileGuid, const std::string& productGuid) override;
    // `favourite` is the wanted state, not a toggle, so the caller decides the outcome without
    // reading IsFavourite first.
    void SetFavourite(const std::string& profileGuid, const std::string& productGuid, bool favourite,
        std::int64_t now) override;
    std::vector<ProductRecord> Favourites(const std::string& profileGuid, PageRequest page) override;

    // The result must be checked, since a taken address is reported by false. UpdateProfile
    // returns nothing and so has no such signal.
    bool InsertProfile(const ProfileRecord& profile) override;
    std::optional<ProfileRecord> FindProfile(const std::string& guid) override;
    std::optional<ProfileRecord> FindProfileByEmail(const std::string& email) override;
    void UpdateProfile(const ProfileRecord& profile) override;
    void SetPasswordHash(const std::string& profileGuid, const std::string& passwordHash) override;
    void DeleteProfile(const std::string& profileGuid) override;
    void InsertPasswordReset(
        const std::string& tokenHash, const std::string& profileGuid, std::int64_t expiresAt) override;
    // Looking up and spending the token are one call, so a second call with the same hash gives an
    // empty result. `now` is judged against the `expiresAt` given to InsertPasswordReset.
    std::optional<std::string> ConsumePasswordReset(const std::string& tokenHash, std::int64_t now) override;

    // An empty optional means there is no such text, which a caller can tell apart from a text
    // that is an empty string.
    std::optional<std::string> Text(int id, const std::string& locale) override;
    std::vector<std::string> Phrases(const std::string& locale) override;
    std::vector<CountryRecord> Countries(const std::string& locale, PageRequest page) override;
    void ImportReferenceData(const ReferenceData& data) override;

    std::optional<PictureRecord> FindPicture(const std::string& id) override;
    std::optional<SoundtrackRecord> FindSoundtrack(const std::string& mediaGuid) override;
    std::vector<SoundtrackRecord> Soundtracks() override;
    void ImportCatalogue(const Catalogue& catalogue) override;

    std::optional<std::string> Setting(const std::string& key) override;
    void PutSetting(const std::string& key, const std::string& value) override;

private:
    // Held by value, so it is built with the store and destroyed with it; nothing may use the
    // store's connections after that.
    ConnectionPool _pool;
};

} // namespace service
