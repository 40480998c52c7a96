/*
 * Turns store records and recognition results into the JSON objects sent to the app. An
 * ordered_json keeps its keys in the order they are first assigned, so the order of the statements
 * is the order on the wire; within each record the keys run alphabetically. The spellings,
 * number_of_seassons and seasson_number among them, are the wire names, and changing one changes
 * the format. Picture ids pass through the caller's PictureUrl, and the three media writers share
 * one function.
 */
#include "service/api/WireJson.h"

namespace service {

namespace {

// An empty id means no picture: it becomes null and `url` is not called.
WireObject Picture(const std::string& id, const PictureUrl& url)
{
    if (id.empty())
        return nullptr;
    return url(id);
}

// The three media records share most fields; each kind adds its own, all in
// the wire order.
WireObject MediaJson(const MediaRecord& m, const PictureUrl& url, MediaType kind)
{
    // The `kind` argument chooses the fields, not m.type, so the caller must pick the writer that
    // fits the record.
    const bool episode = kind == MediaType::Episode;
    WireObject o;
    o["bg_icon_url"] = Picture(m.backgroundPicture, url);
    o["cast"] = m.cast;
    // The fields of one kind sit between the shared ones to keep the key order. For the other
    // kinds the key is left out altogether rather than sent as null.
    if (episode)
        o["chapter_number"] = m.chapterNumber;
    o["description"] = m.description;
    o["director"] = m.director;
    if (kind != MediaType::Series)
        o["duration"] = m.duration;
    o["guid"] = m.guid;
    o["icon_url"] = Picture(m.iconPicture, url);
    if (kind == MediaType::Series)
        o["number_of_seassons"] = m.numberOfSeasons;
    o["production_year"] = m.productionYear;
    o["register_time"] = m.registerTime;
    if (episode)
        o["seasson_number"] = m.seasonNumber;
    o["title"] = m.title;
    if (episode)
        o["tv_series"] = m.seriesGuid;
    return o;
}

} // namespace

WireObject MediaRefJson(const MediaRef& ref)
{
    WireObject o;
    o["guid"] = ref.guid;
    // Sent as the enum's number, so renumbering MediaType would change the wire format.
    o["media_type"] = static_cast<int>(ref.type);
    return o;
}

WireObject FilmJson(const MediaRecord& film, const PictureUrl& url)
{
    return MediaJson(film, url, MediaType::Film);
}

WireObject SeriesJson(const MediaRecord& series, const PictureUrl& url)
{
    return MediaJson(series, url, MediaType::Series);
}

WireObject EpisodeJson(const MediaRecord& episode, const PictureUrl& url)
{
    return MediaJson(episode, url, MediaType::Episode);
}

WireObject ProductJson(const ProductRecord& p, const PictureUrl& url)
{
    WireObject o;
    o["brand_guid"] = p.brandGuid;
    o["description"] = p.description;
    o["guid"] = p.guid;
    o["icon_url"] = Picture(p.iconPicture, url);
    o["name"] = p.name;
    o["outstanding"] = p.outstanding;
    return o;
}

WireObject TimelineJson(const TimelineRecord& t)
{
    WireObject o;
    o["media_guid"] = t.mediaGuid;
    o["outstanding"] = t.outstanding;
    o["product_guid"] = t.productGuid;
    o["similarity"] = t.similarity;
    o["time"] = t.time;
    return o;
}

WireObject BrandJson(const BrandRecord& b, const PictureUrl& url)
{
    WireObject o;
    o["guid"] = b.guid;
    o["icon_url"] = Picture(b.iconPicture, url);
    o["name"] = b.name;
    return o;
}

WireObject RetailerJson(const RetailerRecord& r, const PictureUrl& url)
{
    WireObject o;
    o["guid"] = r.guid;
    o["image_url"] = Picture(r.imagePicture, url);
    o["name"] = r.name;
    return o;
}

// The url here is passed on as stored. It is the page to open, not a picture id, so no PictureUrl
// is needed.
WireObject PurchaseLinkJson(const PurchaseLinkRecord& l)
{
    WireObject o;
    o["currency"] = l.currency;
    o["guid"] = l.guid;
    o["price"] = l.price;
    o["product_guid"] = l.productGuid;
    o["retailer_guid"] = l.retailerGuid;
    o["url"] = l.url;
    return o;
}

// The client address that the session guard compares is not among the fields sent.
WireObject SessionJson(const SessionRecord& s)
{
    WireObject o;
    o["creation_time"] = s.creationTime;
    o["guid"] = s.guid;
    o["last_access_time"] = s.lastAccessTime;
    o["must_upgrade"] = s.mustUpgrade;
    o["user_key_guid"] = s.userKey;
    return o;
}

WireObject ProfileJson(const ProfileRecord& p)
{
    WireObject o;
    o["allow_comms"] = p.allowComms;
    o["birthday"] = p.birthday;
    o["country_code"] = p.countryCode;
    o["email"] = p.email;
    o["gender"] = p.gender;
    o["guid"] = p.guid;
    o["name"] = p.name;
    o["surname"] = p.surname;
    return o;
}

WireObject CountryJson(const CountryRecord& c)
{
    WireObject o;
    o["code"] = c.code;
    o["name"] = c.name;
    return o;
}

WireObject GuidJson(const std::string& guid)
{
    WireObject o;
    o["guid"] = guid;
    return o;
}

WireObject JobJson(const std::string& guid, int status)
{
    WireObject o;
    o["guid"] = guid;
    o["status"] = status;
    return o;
}

// A match carries the guid but not the kind of media, so the caller has to supply the type.
WireObject JobResultJson(const recognition::MediaMatch& match, MediaType type)
{
    WireObject o;
    o["coincidence"] = match.coincidence;
    o["media_guid"] = match.mediaGuid;
    o["media_type"] = static_cast<int>(type);
    o["time"] = match.time;
    return o;
}

WireObject EndPointReturnJson(int code, const std::string& message)
{
    WireObject o;
    o["code"] = code;
    o["message"] = message;
    return o;
}

WireObject TextJson(int id, const std::string& locale, const std::string& text)
{
    WireObject o;
    o["id"] = id;
    o["locale"] = locale;
    o["text"] = text;
    return o;
}

} // namespace service
