#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace service {

// The media kind codes of the wire: series -1, film 0, episode 1.
enum class MediaType : int { Series = -1, Film = 0, Episode = 1 };

std::optional<MediaType> MediaTypeFromCode(std::int64_t code);

struct MediaRef {
    std::string guid;
    MediaType type { MediaType::Film };
};

// A film, a series or an episode; the fields that a kind does not use stay at
// their defaults.
struct MediaRecord {
    std::string guid;
    MediaType type { MediaType::Film };
    std::string title;
    std::string description;
    std::string cast;
    std::string director;
    int duration { 0 }; // seconds; films and episodes
    int productionYear { 0 };
    std::int64_t registerTime { 0 }; // seconds since 1970
    std::string iconPicture; // picture ids, turned into URLs on the way out
    std::string backgroundPicture;
    std::string seriesGuid; // episodes
    int seasonNumber { 0 }; // episodes
    std::string chapterNumber; // episodes
    int numberOfSeasons { 0 }; // series
};

struct ProductRecord {
    std::string guid;
    std::string name;
    std::string description;
    std::string brandGuid;
    std::string iconPicture;
    int outstanding { 0 };
};

struct BrandRecord {
    std::string guid;
    std::string name;
    std::string iconPicture;
};

struct RetailerRecord {
    std::string guid;
    std::string name;
    std::string imagePicture;
};

struct PurchaseLinkRecord {
    std::string guid;
    std::string productGuid;
    std::string retailerGuid;
    double price { 0.0 };
    std::string currency { "EUR" };
    std::string url;
};

struct TimelineRecord {
    std::string mediaGuid;
    std::string productGuid; // may be empty: the app skips such entries
    double time { 0.0 };
    int similarity { 1 };
    int outstanding { 0 };
};

// A picture is either a file under the data directory's pictures folder or a
// recipe the demo renderer turns into a PNG on first request.
struct PictureRecord {
    std::string id;
    std::string fileName;
    std::string recipe;
};

struct SoundtrackRecord {
    std::string mediaGuid;
    std::uint64_t seed { 0 };
    double seconds { 0.0 };
};

struct SessionRecord {
    std::string guid;
    std::string userKey;
    std::string locale;
    std::string appVersion;
    std::string clientAddress;
    std::int64_t creationTime { 0 };
    std::int64_t lastAccessTime { 0 };
    bool mustUpgrade { false };
    std::optional<std::string> profileGuid;
};

struct ProfileRecord {
    std::string guid;
    std::string email;
    std::string passwordHash; // the slow salted hash, never the client's digest
    std::string name;
    std::string surname;
    std::string birthday { "1900-01-01" };
    std::string gender { "1" };
    int countryCode { 0 };
    bool allowComms { false };
    std::int64_t creationTime { 0 };
};

// Who asked: the device's user key and, when logged in, the profile. View
// history and "most seen by me" follow the profile when there is one.
struct Viewer {
    std::string userKey;
    std::optional<std::string> profileGuid;
};

struct CountryRecord {
    int code { 0 };
    std::string name;
};

struct PageRequest {
    int page { 0 };
    int pageSize { 20 };
};

struct LocalisedText {
    int id { 0 };
    std::string locale;
    std::string text;
};

// Texts of the app's screens, the random phrases and the country names, each
// in every locale the service speaks.
struct ReferenceData {
    std::vector<LocalisedText> texts;
    std::vector<LocalisedText> phrases;
    std::vector<LocalisedText> countries; // id = numeric country code
};

// Everything a catalogue import writes, in one transaction.
struct Catalogue {
    std::vector<PictureRecord> pictures;
    std::vector<BrandRecord> brands;
    std::vector<RetailerRecord> retailers;
    std::vector<MediaRecord> media;
    std::vector<ProductRecord> products;
    std::vector<PurchaseLinkRecord> purchaseLinks;
    std::vector<TimelineRecord> timeline;
    std::vector<SoundtrackRecord> soundtracks;
};

} // namespace service
