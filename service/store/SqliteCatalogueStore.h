/*
 * Declares the catalogue store over SQLite: lookups by key, paged lists and searches, and a bulk
 * import and export. It holds no catalogue data itself, so calls go to the database through the
 * borrowed pool.
 */
#pragma once

#include "service/store/CatalogueStore.h"
#include "service/store/ConnectionPool.h"

namespace service {

// The catalogue domain on the service's SQLite file.
class SqliteCatalogueStore final : public CatalogueStore {
public:
    explicit SqliteCatalogueStore(ConnectionPool& pool)
        : _pool(pool)
    {
    }

    std::optional<MediaRecord> FindMedia(const std::string& guid) override;
    // The since bound is inclusive, newest entries come first, and an empty type means all types.
    std::vector<MediaRef> RecentlyAddedMedia(
        std::int64_t since, std::optional<MediaType> type, PageRequest page) override;
    // Keywords must already be folded the way FoldForSearch folds titles, or matches will be
    // missed.
    std::vector<MediaRef> SearchMediaTitles(const std::string& foldedKeywords, PageRequest page) override;
    std::vector<MediaRef> EpisodesOfSeason(const std::string& seriesGuid, int season) override;
    std::optional<ProductRecord> FindProduct(const std::string& guid) override;
    std::vector<TimelineRecord> Timeline(
        const std::string& mediaGuid, bool justOutstanding, PageRequest page) override;
    // Returns all links of the product without paging, in import order.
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
    // Replaces rows with matching keys and leaves unmentioned media and products in place; throws
    // StoreError on a database failure, with nothing applied.
    void ImportCatalogue(const Catalogue& catalogue) override;
    Catalogue ExportCatalogue() override;

private:
    // Borrowed, so the pool must outlive the store.
    ConnectionPool& _pool;
};

} // namespace service
