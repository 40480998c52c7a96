#pragma once

#include "service/store/Records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace service {

// Who asked: the device's user key and, when logged in, the profile. View
// history and "most seen by me" follow the profile when there is one.
struct Viewer {
    std::string userKey;
    std::optional<std::string> profileGuid;
};

// Everything the service keeps. Thread-safe: the worker pool calls it from
// many threads. SQLite is the implementation at hand; a server database can
// take its place behind the same calls.
class Store {
public:
    virtual ~Store() = default;

    // --- identity
    // The key already issued for the device, or `newKey` recorded for it.
    virtual std::string UserKeyForDevice(
        const std::string& deviceId, const std::string& newKey, std::int64_t now)
        = 0;
    virtual bool UserKeyExists(const std::string& userKey) = 0;
    virtual void InsertSession(const SessionRecord& session) = 0;
    virtual std::optional<SessionRecord> FindSession(const std::string& guid) = 0;
    virtual void TouchSession(const std::string& guid, std::int64_t now) = 0;
    virtual void SetSessionProfile(const std::string& guid, const std::optional<std::string>& profileGuid)
        = 0;

    // --- media
    virtual std::optional<MediaRecord> FindMedia(const std::string& guid) = 0;
    virtual std::vector<MediaRef> MostViewedMedia(
        std::int64_t since, std::optional<MediaType> type, PageRequest page)
        = 0;
    virtual std::vector<MediaRef> RecentlyAddedMedia(
        std::int64_t since, std::optional<MediaType> type, PageRequest page)
        = 0;
    virtual std::vector<MediaRef> ViewHistory(
        const Viewer& viewer, std::int64_t since, std::optional<MediaType> type, PageRequest page)
        = 0;
    // `foldedKeywords`: lower case, accents removed (see TextFolding).
    virtual std::vector<MediaRef> SearchMediaTitles(const std::string& foldedKeywords, PageRequest page) = 0;
    virtual std::vector<MediaRef> EpisodesOfSeason(const std::string& seriesGuid, int season) = 0;
    virtual void RecordMediaView(const std::string& mediaGuid, const Viewer& viewer, std::int64_t now) = 0;

    // --- products
    virtual std::optional<ProductRecord> FindProduct(const std::string& guid) = 0;
    virtual std::vector<ProductRecord> MostViewedProductsOfMedia(
        const std::string& mediaGuid, std::int64_t since, PageRequest page)
        = 0;
    virtual std::vector<ProductRecord> MostViewedProductsOfSeries(
        const std::string& seriesGuid, std::int64_t since, PageRequest page)
        = 0;
    virtual std::vector<ProductRecord> MostViewedProductsOfViewer(
        const Viewer& viewer, std::int64_t since, PageRequest page)
        = 0;
    virtual std::vector<TimelineRecord> Timeline(
        const std::string& mediaGuid, bool justOutstanding, PageRequest page)
        = 0;
    virtual std::vector<PurchaseLinkRecord> PurchaseLinks(const std::string& productGuid) = 0;
    virtual std::optional<PurchaseLinkRecord> FindPurchaseLink(const std::string& guid) = 0;
    virtual void RecordProductView(const std::string& productGuid, const Viewer& viewer, std::int64_t now)
        = 0;
    virtual void RecordLinkClick(const PurchaseLinkRecord& link, const Viewer& viewer, std::int64_t now) = 0;

    virtual std::optional<BrandRecord> FindBrand(const std::string& guid) = 0;
    virtual std::vector<BrandRecord> Brands(PageRequest page) = 0;
    virtual std::vector<BrandRecord> BrandsOfMedia(const std::string& mediaGuid, PageRequest page) = 0;
    virtual std::optional<RetailerRecord> FindRetailer(const std::string& guid) = 0;
    virtual std::vector<RetailerRecord> Retailers(PageRequest page) = 0;

    // --- favourites
    virtual bool IsFavourite(const std::string& profileGuid, const std::string& productGuid) = 0;
    virtual void SetFavourite(
        const std::string& profileGuid, const std::string& productGuid, bool favourite, std::int64_t now)
        = 0;
    virtual std::vector<ProductRecord> Favourites(const std::string& profileGuid, PageRequest page) = 0;

    // --- accounts
    // False when the address (compared without regard to case) is taken.
    virtual bool InsertProfile(const ProfileRecord& profile) = 0;
    virtual std::optional<ProfileRecord> FindProfile(const std::string& guid) = 0;
    virtual std::optional<ProfileRecord> FindProfileByEmail(const std::string& email) = 0;
    virtual void UpdateProfile(const ProfileRecord& profile) = 0;
    virtual void SetPasswordHash(const std::string& profileGuid, const std::string& passwordHash) = 0;
    // Also logs the profile out of every session and drops its favourites.
    virtual void DeleteProfile(const std::string& profileGuid) = 0;
    virtual void InsertPasswordReset(
        const std::string& tokenHash, const std::string& profileGuid, std::int64_t expiresAt)
        = 0;
    // The profile of a valid, unused token; the token is spent.
    virtual std::optional<std::string> ConsumePasswordReset(const std::string& tokenHash, std::int64_t now)
        = 0;

    // --- texts and reference lists
    virtual std::optional<std::string> Text(int id, const std::string& locale) = 0;
    virtual std::vector<std::string> Phrases(const std::string& locale) = 0;
    virtual std::vector<CountryRecord> Countries(const std::string& locale, PageRequest page) = 0;
    // Replaces the texts, phrases and country names given; others stay.
    virtual void ImportReferenceData(const ReferenceData& data) = 0;

    // --- pictures, soundtracks, catalogue
    virtual std::optional<PictureRecord> FindPicture(const std::string& id) = 0;
    virtual std::optional<SoundtrackRecord> FindSoundtrack(const std::string& mediaGuid) = 0;
    virtual std::vector<SoundtrackRecord> Soundtracks() = 0;
    virtual void ImportCatalogue(const Catalogue& catalogue) = 0;

    // --- bookkeeping (for instance which demo seed is in)
    virtual std::optional<std::string> Setting(const std::string& key) = 0;
    virtual void PutSetting(const std::string& key, const std::string& value) = 0;
};

} // namespace service
