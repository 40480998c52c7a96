/*
 * Gives each store domain a PostgreSQL class that implements an abstract interface and holds
 * nothing but a reference to a shared connection pool. The last class owns the pool and one object
 * of each domain, so they all draw connections from the same place. Because the domain objects
 * keep no other data, what one call writes reaches the next through the database, which is also
 * how several processes can share it. A call goes from the interface to the domain object, which
 * takes a connection from the pool for its SQL. The pool has to outlive every domain object bound
 * to it.
 */
#pragma once

#include "service/store/ConnectionPool.h"
#include "service/store/PostgresConnection.h"
#include "service/store/Stores.h"

#include <cstddef>
#include <string>

namespace service {

using PgPool = BasicConnectionPool<PostgresConnection>;

// The store domains on a PostgreSQL server, with the same behaviour as their
// SQLite twins; several service processes share one such database.

class PgCatalogueStore final : public CatalogueStore {
public:
    // Keeps a reference to the pool and neither copies it nor opens anything here; the caller must
    // keep the pool alive for as long as this object is used. Being explicit, it stops a pool from
    // turning silently into a store where a store is expected.
    explicit PgCatalogueStore(PgPool& pool)
        : _pool(pool)
    {
    }
    std::optional<MediaRecord> FindMedia(const std::string& guid) override;
    std::vector<MediaRef> RecentlyAddedMedia(
        std::int64_t since, std::optional<MediaType> type, PageRequest page) override;
    std::vector<MediaRef> SearchMediaTitles(const std::string& foldedKeywords, PageRequest page) override;
    std::vector<MediaRef> EpisodesOfSeason(const std::string& seriesGuid, int season) override;
    std::optional<ProductRecord> FindProduct(const std::string& guid) override;
    std::vector<TimelineRecord> Timeline(
        const std::string& mediaGuid, bool justOutstanding, PageRequest page) override;
    std::vector<PurchaseLinkRecord> PurchaseLinks(const std::string& productGuid) override;
    std::optional<PurchaseLinkRecord> FindPurchaseLink(const std::string& guid) override;
    std::optional<BrandRecord> FindBrand(const std::string& guid) override;
    std::vector<BrandRecord> Brands(PageRequest page) override;
    std::vector<BrandRecord> BrandsOfMedia(const std::string& mediaGuid, PageRequest page) override;
    std::optional<RetailerRecord> FindRetailer(const std::string& guid) override;
    std::vector<RetailerRecord> Retailers(PageRequest page) override;
    std::optional<PictureRecord> FindPicture(const std::string& id) override;
    std::optional<SoundtrackRecord> FindSoundtrack(const std::string& mediaGuid) override;
    std::vector<SoundtrackRecord> Soundtracks() override;
    std::size_t CountMedia() override;
    void ImportCatalogue(const Catalogue& catalogue) override;
    Catalogue ExportCatalogue() override;

private:
    // Borrowed, not owned. A reference member cannot be rebound, so objects of this class cannot
    // be assigned to one another.
    PgPool& _pool;
};

// Keeps views as one row per event and no running totals: the Record methods append, and the
// queries count or group the rows when asked. Any `since` can therefore be used without
// preparation, and removing old rows would change the rankings.
class PgViewStore final : public ViewStore {
public:
    explicit PgViewStore(PgPool& pool)
        : _pool(pool)
    {
    }
    // `now` comes from the caller and is stored as given. The `since` of the queries is compared
    // with it directly, so both must come from the same clock and use the same unit.
    void RecordMediaView(const std::string& mediaGuid, const Viewer& viewer, std::int64_t now) override;
    void RecordProductView(const std::string& productGuid, const Viewer& viewer, std::int64_t now) override;
    void RecordLinkClick(const PurchaseLinkRecord& link, const Viewer& viewer, std::int64_t now) override;
    // An empty `type` means no filter, so films, series and episodes are ranked together.
    std::vector<MediaRef> MostViewedMedia(
        std::int64_t since, std::optional<MediaType> type, PageRequest page) override;
    std::vector<MediaRef> ViewHistory(
        const Viewer& viewer, std::int64_t since, std::optional<MediaType> type, PageRequest page) override;
    std::vector<ProductRecord> MostViewedProductsOfMedia(
        const std::string& mediaGuid, std::int64_t since, PageRequest page) override;
    std::vector<ProductRecord> MostViewedProductsOfSeries(
        const std::string& seriesGuid, std::int64_t since, PageRequest page) override;
    // Unlike the two rankings above, which count the views of all viewers, this one counts only
    // the rows of the given viewer.
    std::vector<ProductRecord> MostViewedProductsOfViewer(
        const Viewer& viewer, std::int64_t since, PageRequest page) override;

private:
    PgPool& _pool;
};

class PgSessionStore final : public SessionStore {
public:
    explicit PgSessionStore(PgPool& pool)
        : _pool(pool)
    {
    }
    // The result can differ from `newKey` when the device already has a key, so callers must go on
    // with the returned key and not with the one they offered.
    std::string UserKeyForDevice(
        const std::string& deviceId, const std::string& newKey, std::int64_t now) override;
    bool UserKeyExists(const std::string& userKey) override;
    void InsertSession(const SessionRecord& session) override;
    std::optional<SessionRecord> FindSession(const std::string& guid) override;
    void TouchSession(const std::string& guid, std::int64_t now) override;
    // The profile is optional because a session may belong to a device on which nobody is logged
    // in.
    void SetSessionProfile(const std::string& guid, const std::optional<std::string>& profileGuid) override;
    std::optional<SessionRecord> NewestSessionOfUserKey(const std::string& userKey) override;
    std::size_t CountSessions(std::int64_t createdSince, std::int64_t usedSince) override;
    std::size_t DeleteSessionsCreatedBefore(std::int64_t createdBefore) override;

private:
    PgPool& _pool;
};

// The SQLite twin sets the behaviour to match: an insert returns false when the email is taken
// regardless of ASCII case, an update leaves email and password hash alone, and deleting a profile
// detaches its sessions and views but keeps those rows.
class PgAccountStore final : public AccountStore {
public:
    explicit PgAccountStore(PgPool& pool)
        : _pool(pool)
    {
    }
    bool InsertProfile(const ProfileRecord& profile) override;
    std::optional<ProfileRecord> FindProfile(const std::string& guid) override;
    std::optional<ProfileRecord> FindProfileByEmail(const std::string& email) override;
    void UpdateProfile(const ProfileRecord& profile) override;
    void SetPasswordHash(const std::string& profileGuid, const std::string& passwordHash) override;
    void DeleteProfile(const std::string& profileGuid) override;
    void InsertPasswordReset(
        const std::string& tokenHash, const std::string& profileGuid, std::int64_t expiresAt) override;
    // Returns the guid of the profile the token was issued for. In the twin the lookup and the
    // marking as used share one transaction, and a second call with the same token gets an empty
    // result.
    std::optional<std::string> ConsumePasswordReset(const std::string& tokenHash, std::int64_t now) override;

private:
    PgPool& _pool;
};

class PgFavouriteStore final : public FavouriteStore {
public:
    explicit PgFavouriteStore(PgPool& pool)
        : _pool(pool)
    {
    }
    bool IsFavourite(const std::string& profileGuid, const std::string& productGuid) override;
    void SetFavourite(const std::string& profileGuid, const std::string& productGuid, bool favourite,
        std::int64_t now) override;
    std::vector<ProductRecord> Favourites(const std::string& profileGuid, PageRequest page) override;

private:
    PgPool& _pool;
};

class PgTextStore final : public TextStore {
public:
    explicit PgTextStore(PgPool& pool)
        : _pool(pool)
    {
    }
    std::optional<std::string> Text(int id, const std::string& locale) override;
    std::vector<std::string> Phrases(const std::string& locale) override;
    std::vector<CountryRecord> Countries(const std::string& locale, PageRequest page) override;
    void ImportReferenceData(const ReferenceData& data) override;

private:
    PgPool& _pool;
};

class PgSettingStore final : public SettingStore {
public:
    explicit PgSettingStore(PgPool& pool)
        : _pool(pool)
    {
    }
    std::optional<std::string> Setting(const std::string& key) override;
    void PutSetting(const std::string& key, const std::string& value) override;

private:
    PgPool& _pool;
};

class PgThrottleStore final : public ThrottleStore {
public:
    explicit PgThrottleStore(PgPool& pool)
        : _pool(pool)
    {
    }
    std::optional<std::int64_t> Blocked(
        const std::string& key, const ThrottleRule& rule, std::int64_t now) override;
    void Count(const std::string& key, const ThrottleRule& rule, std::int64_t now) override;
    void Forget(const std::string& key) override;

private:
    PgPool& _pool;
};

// Every domain on one PostgreSQL database, migrated on opening.
class PostgresStore {
public:
    PostgresStore(const std::string& url, std::size_t maxConnections);
    // A copied domain object would still refer to the pool of the object it was copied from and
    // would dangle once that one is gone. Deleting the copy operations also leaves the class
    // without implicit moves, which would have the same problem.
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    Stores Domains();
    // The same pool the domains use, for work outside them. The reference is valid only as long as
    // this object lives.
    PgPool& Pool() { return _pool; }

private:
    // Must stay declared before the domains. Members are built in order of declaration and
    // destroyed in reverse, so the pool is ready before a domain binds to it and is still there
    // when the last domain goes.
    PgPool _pool;
    PgCatalogueStore _catalogue { _pool };
    PgViewStore _views { _pool };
    PgSessionStore _sessions { _pool };
    PgAccountStore _accounts { _pool };
    PgFavouriteStore _favourites { _pool };
    PgTextStore _texts { _pool };
    PgSettingStore _settings { _pool };
    PgThrottleStore _throttle { _pool };
};

} // namespace service
