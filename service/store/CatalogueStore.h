#pragma once

#include "service/store/Records.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace service {

// The content the catalogue is made of: media, products, brands, retailers,
// purchase links, timelines, pictures and soundtracks. Written once per import
// and read by every request, so a server database can serve it from replicas.
// Thread-safe, like every store domain: the workers call it from many threads.
class CatalogueStore {
public:
    virtual ~CatalogueStore() = default;

    virtual std::optional<MediaRecord> FindMedia(const std::string& guid) = 0;
    virtual std::vector<MediaRef> RecentlyAddedMedia(
        std::int64_t since, std::optional<MediaType> type, PageRequest page)
        = 0;
    // `foldedKeywords`: lower case, accents removed (see TextFolding).
    virtual std::vector<MediaRef> SearchMediaTitles(const std::string& foldedKeywords, PageRequest page) = 0;
    virtual std::vector<MediaRef> EpisodesOfSeason(const std::string& seriesGuid, int season) = 0;

    virtual std::optional<ProductRecord> FindProduct(const std::string& guid) = 0;
    virtual std::vector<TimelineRecord> Timeline(
        const std::string& mediaGuid, bool justOutstanding, PageRequest page)
        = 0;
    virtual std::vector<PurchaseLinkRecord> PurchaseLinks(const std::string& productGuid) = 0;
    virtual std::optional<PurchaseLinkRecord> FindPurchaseLink(const std::string& guid) = 0;

    virtual std::optional<BrandRecord> FindBrand(const std::string& guid) = 0;
    virtual std::vector<BrandRecord> Brands(PageRequest page) = 0;
    virtual std::vector<BrandRecord> BrandsOfMedia(const std::string& mediaGuid, PageRequest page) = 0;
    virtual std::optional<RetailerRecord> FindRetailer(const std::string& guid) = 0;
    virtual std::vector<RetailerRecord> Retailers(PageRequest page) = 0;

    virtual std::optional<PictureRecord> FindPicture(const std::string& id) = 0;
    virtual std::optional<SoundtrackRecord> FindSoundtrack(const std::string& mediaGuid) = 0;
    virtual std::vector<SoundtrackRecord> Soundtracks() = 0;

    virtual std::size_t CountMedia() = 0;

    // Adds or replaces every record given, in one transaction; others stay. A
    // media given has its timeline replaced by the entries given for it, and a
    // product given its purchase links, so importing the same catalogue twice
    // leaves what importing it once did.
    virtual void ImportCatalogue(const Catalogue& catalogue) = 0;
    // Every record of the domain: media, brands, retailers and products by
    // guid, a product's links in their order, a media's timeline by time.
    virtual Catalogue ExportCatalogue() = 0;
};

} // namespace service
