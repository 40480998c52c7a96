/*
 * Runs a single media record through the film, series and episode writers and compares the keys of
 * each result with a literal list, so a renamed, missing, extra or moved field fails. The episode
 * is then read by value to check how picture ids turn into URLs.
 */
#include "service/api/WireJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace service::testing {
namespace {

// Keeps the keys in iteration order and does not sort them, so comparing two lists also compares
// the order of the fields.
std::vector<std::string> Keys(const WireObject& record)
{
    std::vector<std::string> keys;
    for (const auto& item : record.items())
        keys.push_back(item.key());
    return keys;
}

// Each media kind writes exactly the fields of its app record, in the record's
// order, although the three share one writer.
TEST(WireJson, EachMediaKindWritesItsOwnFieldsInWireOrder)
{
    MediaRecord media;
    media.guid = "m1";
    media.iconPicture = "icon";
    const PictureUrl url = [](const std::string& id) { return "http://host/wapi/pictures/" + id; };

    const std::vector<std::string> film { "bg_icon_url", "cast", "description", "director", "duration",
        "guid", "icon_url", "production_year", "register_time", "title" };
    const std::vector<std::string> series { "bg_icon_url", "cast", "description", "director", "guid",
        "icon_url", "number_of_seassons", "production_year", "register_time", "title" };
    const std::vector<std::string> episode { "bg_icon_url", "cast", "chapter_number", "description",
        "director", "duration", "guid", "icon_url", "production_year", "register_time", "seasson_number",
        "title", "tv_series" };
    EXPECT_EQ(Keys(FilmJson(media, url)), film);
    EXPECT_EQ(Keys(SeriesJson(media, url)), series);
    EXPECT_EQ(Keys(EpisodeJson(media, url)), episode);

    // Only iconPicture was filled in, so the background must come out as null and not as a URL
    // that ends in a bare slash.
    const auto record = EpisodeJson(media, url);
    EXPECT_TRUE(record.at("bg_icon_url").is_null());
    EXPECT_EQ(record.at("icon_url"), "http://host/wapi/pictures/icon");
}

} // namespace
} // namespace service::testing
