/*
 * Checks what the service returns for its demo content: media records, rankings, search,
 * timelines, products, links and pictures. SetUp opens one session, and the Get helper sends
 * requests with it and insists on status 200, while replies expected to fail go through Call.
 * Tests find their subjects by listing media and following guids from record to record, so they
 * hold no fixed identifiers. Where time matters, they move the fixture's clock, now, forward by
 * hand between views.
 */
#include "service/support/ServiceFixture.h"

#include <set>

namespace service::testing {
namespace {

using nlohmann::json;

class Content : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        session = NewSession();
    }

    // Fails the test on another status but does not stop it, and returns a null json. Iterating
    // null yields nothing and empty() is true for it, whereas at() throws, so a caller may run on
    // a little after the failure was recorded.
    json Get(const std::string& target)
    {
        const auto reply = Call("GET", target, "", session);
        EXPECT_EQ(reply.status, 200) << target << ": " << reply.body;
        return reply.status == 200 ? Json(reply) : json();
    }

    // The type is -1 for series, 0 for films and 1 for episodes. One page of 100 is fetched, so
    // entries beyond that would go unseen.
    json AllMedia(int type)
    {
        return Get(
            "/wapi/media/findByMostViewed?media_type=" + std::to_string(type) + "&page=0&page_size=100");
    }

    // The list entries do not serve for the season count here; each series record is fetched until
    // one matches. Without a match the test is marked failed and null is returned.
    json SeriesWithSeasons(int seasons)
    {
        for (const auto& ref : AllMedia(-1)) {
            auto series = Get("/wapi/media/tv_series/" + ref.at("guid").get<std::string>());
            if (series.at("number_of_seassons") == seasons)
                return series;
        }
        ADD_FAILURE() << "no series with " << seasons << " seasons";
        return json();
    }

    // Asks for a page of one entry per film, which is enough to tell an empty timeline from a
    // filled one.
    std::string FilmWithTimeline()
    {
        for (const auto& ref : AllMedia(0)) {
            if (!Timeline(ref.at("guid"), 0, 1).empty())
                return ref.at("guid");
        }
        ADD_FAILURE() << "no film with a timeline";
        return "";
    }

    // just_outstanding=0 asks for all entries; the filtered variant is requested separately where
    // it is tested.
    json Timeline(const std::string& media, int page, int size)
    {
        return Get("/wapi/media/" + media + "/ptl?page=" + std::to_string(page)
            + "&page_size=" + std::to_string(size) + "&just_outstanding=0");
    }

    std::string session;
};

// nlohmann::json keeps object keys sorted, so the result is alphabetical whatever order the reply
// had. It suits a check of the exact set of keys, not of their order on the wire.
std::vector<std::string> Keys(const json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Keeps the order of the list, which the ranking checks depend on. An entry without a guid throws.
std::vector<std::string> Guids(const json& list)
{
    std::vector<std::string> guids;
    for (const auto& item : list)
        guids.push_back(item.at("guid").get<std::string>());
    return guids;
}

TEST_F(Content, DetailsComeAsTheirRecordsWithAbsolutePictureLinks)
{
    const std::string film = AllMedia(0).at(0).at("guid");
    const auto reply = Call("GET", "/wapi/media/films/" + film, "", session);
    ASSERT_EQ(reply.status, 200);
    // Keys in the order the app's record lists them.
    EXPECT_EQ(reply.body.find("{\"bg_icon_url\":"), 0u);
    const auto record = Json(reply);
    EXPECT_EQ(record.size(), 10u);
    EXPECT_EQ(record.at("guid"), film);
    EXPECT_GT(record.at("duration").get<int>(), 60 * 60);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(record.at("icon_url").get<std::string>().rfind("http://127.0.0.1:8766/wapi/pictures/", 0), 0u);

    const std::string series = AllMedia(-1).at(0).at("guid");
    const auto seriesRecord = Get("/wapi/media/tv_series/" + series);
    EXPECT_TRUE(seriesRecord.contains("number_of_seassons"));
    EXPECT_FALSE(seriesRecord.contains("duration"));

    const std::string episode = AllMedia(1).at(0).at("guid");
    const auto episodeRecord = Get("/wapi/media/tv_series_chapters/" + episode);
    EXPECT_TRUE(episodeRecord.at("chapter_number").is_string());
    EXPECT_GE(episodeRecord.at("seasson_number").get<int>(), 1);
    // Follows the episode's link back, which shows that tv_series holds the guid of a series that
    // can be fetched.
    EXPECT_EQ(Get("/wapi/media/tv_series/" + episodeRecord.at("tv_series").get<std::string>()).at("guid"),
        episodeRecord.at("tv_series"));

    // A guid asked for under another kind is not found.
    EXPECT_EQ(Call("GET", "/wapi/media/tv_series/" + film, "", session).status, 404);
    EXPECT_EQ(Call("GET", "/wapi/media/films/" + episode, "", session).status, 404);
}

TEST_F(Content, EpisodesAreListedSeasonBySeasonUnderTheMisspelledKey)
{
    const auto series = SeriesWithSeasons(3);
    const std::string guid = series.at("guid");
    // Collects guids across all three seasons, so an episode listed twice or under two seasons
    // fails the insert check.
    std::set<std::string> seen;
    for (int season = 1; season <= 3; ++season) {
        const auto episodes
            = Get("/wapi/media/tv_series/" + guid + "/chapters?seasson_number=" + std::to_string(season));
        ASSERT_FALSE(episodes.empty()) << season;
        // Starts again for each season, because chapter numbers may restart there; the first one
        // has to be at least 1.
        int previous = 0;
        for (const auto& ref : episodes) {
            EXPECT_EQ(ref.at("media_type"), 1);
            const auto episode = Get("/wapi/media/tv_series_chapters/" + ref.at("guid").get<std::string>());
            EXPECT_EQ(episode.at("seasson_number"), season);
            EXPECT_EQ(episode.at("tv_series"), guid);
            // chapter_number is a string, and as text "10" would sort before "9", so the order is
            // checked on the converted number.
            const int number = std::stoi(episode.at("chapter_number").get<std::string>());
            EXPECT_GT(number, previous);
            previous = number;
            EXPECT_TRUE(seen.insert(ref.at("guid")).second);
        }
    }
    // A season past the last is an empty list with status 200, while leaving the parameter out is
    // a 400.
    EXPECT_TRUE(Get("/wapi/media/tv_series/" + guid + "/chapters?seasson_number=4").empty());
    EXPECT_EQ(Call("GET", "/wapi/media/tv_series/" + guid + "/chapters", "", session).status, 400);
    EXPECT_EQ(SeriesWithSeasons(1).at("number_of_seassons"), 1);
    EXPECT_GE(AllMedia(1).size(), 8u);
}

TEST_F(Content, MostViewedCountsViewsInsideTheWindow)
{
    const auto films = Guids(AllMedia(0));
    ASSERT_GE(films.size(), 3u);
    // Neither film is first in the initial ranking, so each has to rise through the views counted
    // here.
    const std::string& a = films[1];
    const std::string& b = films[2];
    for (int i = 0; i < 3; ++i)
        Get("/wapi/media/" + a + "/actions/view");
    // With the first views at time T, film a has 3 views at T and film b has 2 at T + 1000. A
    // window of 100000 covers both, so a leads with 3 to 2. A window of 500 reaches back to T +
    // 500 and leaves only b's.
    now += 1000;
    for (int i = 0; i < 2; ++i)
        Get("/wapi/media/" + b + "/actions/view");

    const auto allTime
        = Guids(Get("/wapi/media/findByMostViewed?time=100000&media_type=0&page=0&page_size=10"));
    EXPECT_EQ(allTime[0], a);
    EXPECT_EQ(allTime[1], b);
    const auto recent = Guids(Get("/wapi/media/findByMostViewed?time=500&media_type=0&page=0&page_size=10"));
    EXPECT_EQ(recent[0], b);

    // Without a filter every kind is listed; with one, only that kind.
    const auto everything = Get("/wapi/media/findByMostViewed?time=100000&page=0&page_size=100");
    std::set<int> kinds;
    for (const auto& ref : everything)
        kinds.insert(ref.at("media_type").get<int>());
    EXPECT_EQ(kinds, (std::set<int> { -1, 0, 1 }));
    for (const auto& ref : Get("/wapi/media/findByMostViewed?time=100000&media_type=-1&page=0&page_size=100"))
        EXPECT_EQ(ref.at("media_type"), -1);
}

TEST_F(Content, RecentlyAddedIsNewestFirstWithinTheWindow)
{
    const auto all = Get("/wapi/media/findByMostRecentlyAdded?time=31556926&page=0&page_size=100");
    ASSERT_GE(all.size(), 10u);
    // The largest value lets the first entry pass; after that each time is compared with the one
    // before. Equal times are allowed.
    std::int64_t previous = std::numeric_limits<std::int64_t>::max();
    std::vector<std::int64_t> times;
    for (const auto& ref : all) {
        const int type = ref.at("media_type");
        const std::string kind = type == 0 ? "films" : type == -1 ? "tv_series" : "tv_series_chapters";
        const auto record = Get("/wapi/media/" + kind + "/" + ref.at("guid").get<std::string>());
        // Read from the detail record, so the order of the list is checked against a second
        // endpoint.
        const auto registered = record.at("register_time").get<std::int64_t>();
        EXPECT_LE(registered, previous);
        previous = registered;
        times.push_back(registered);
    }
    // A window that ends between two registrations keeps only the newer ones.
    const std::int64_t cut = times[times.size() / 2];
    const auto window = static_cast<std::int64_t>(now) - cut;
    const auto recent
        = Get("/wapi/media/findByMostRecentlyAdded?time=" + std::to_string(window) + "&page=0&page_size=100");
    const auto expected = std::count_if(times.begin(), times.end(), [&](std::int64_t t) { return t >= cut; });
    EXPECT_EQ(static_cast<long>(recent.size()), expected);
}

TEST_F(Content, ViewHistoryBelongsToTheDeviceAndIsLatestFirst)
{
    const auto films = Guids(AllMedia(0));
    Get("/wapi/media/" + films[0] + "/actions/view");
    now += 10;
    Get("/wapi/media/" + films[1] + "/actions/view");
    now += 10;
    Get("/wapi/media/" + films[0] + "/actions/view");

    const auto mine = Guids(Get("/wapi/media/findByMyViewHistory?time=31556926&page=0&page_size=10"));
    // films[0] was viewed first and last, yet is listed once, in the place of its latest view.
    EXPECT_EQ(mine, (std::vector<std::string> { films[0], films[1] }));

    // A session from another device sees none of these views, although the films are the same.
    const std::string otherDevice = NewSessionRecord("es_ES", "6.33", "127.0.0.1", "device-2").at("guid");
    const auto theirs
        = Call("GET", "/wapi/media/findByMyViewHistory?time=31556926&page=0&page_size=10", "", otherDevice);
    EXPECT_EQ(Json(theirs), json::array());
}

TEST_F(Content, TextSearchIgnoresCaseAndAccentsAndTreatsWildcardsAsText)
{
    // The demo always has a film whose title carries accents.
    std::string accented;
    for (const auto& ref : AllMedia(0)) {
        const std::string title = Get("/wapi/media/films/" + ref.at("guid").get<std::string>()).at("title");
        // 0xC3 is the first byte of the UTF-8 form of letters such as á, ó and ñ, so its presence
        // marks an accented title. Without a break, the last such film is the one used.
        if (title.find('\xC3') != std::string::npos)
            accented = ref.at("guid");
    }
    ASSERT_FALSE(accented.empty());
    const std::string title = Get("/wapi/media/films/" + accented).at("title");

    auto search = [&](const std::string& keywords) {
        const auto reply = Call(
            "POST", "/wapi/media?page=0&page_size=49", json { { "keywords", keywords } }.dump(), session);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Guids(Json(reply));
    };
    const auto found = search(title);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0], accented);

    // "Último"/"Canción"/"Señal"/"Años" lose their accent and case.
    const std::map<std::string, std::string> unaccent { { "\xC3\xBA", "U" }, { "\xC3\xB3", "O" },
        { "\xC3\xB1", "N" }, { "\xC3\xA1", "A" } };
    std::string plain = title;
    for (const auto& [accent, letter] : unaccent) {
        // Ends because the replacement is a plain letter and cannot match an accent again.
        for (auto at = plain.find(accent); at != std::string::npos; at = plain.find(accent))
            plain.replace(at, accent.size(), letter);
    }
    // Has to follow the accent replacement, as toupper works on single bytes and the accented
    // letters take two: "Canción" becomes "CanciOn" and then "CANCION". The cast avoids passing a
    // negative char, which toupper does not allow.
    for (char& c : plain)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Guards the next check, which would prove nothing if the title had come through unchanged.
    ASSERT_NE(plain, title);
    // The added blanks also require the search to ignore spaces around the keywords.
    EXPECT_EQ(search("  " + plain + "  ").at(0), accented);

    // % and _ are LIKE wildcards and would match titles if passed on unescaped. A search of
    // nothing but blanks must not list everything either.
    EXPECT_TRUE(search("%").empty());
    EXPECT_TRUE(search("_").empty());
    EXPECT_TRUE(search("   ").empty());
    EXPECT_TRUE(search("zzzz-no-such-title").empty());
}

TEST_F(Content, TimelinePagesAreAscendingAndAShortPageIsTheLast)
{
    const std::string film = FilmWithTimeline();
    const auto whole = Timeline(film, 0, 500);
    // More than 12 entries with pages of 5 means at least three pages, for example 5, 5 and 3.
    ASSERT_GT(whole.size(), 12u);
    for (std::size_t i = 1; i < whole.size(); ++i)
        EXPECT_LE(whole[i - 1].at("time").get<double>(), whole[i].at("time").get<double>());
    for (const auto& entry : whole)
        EXPECT_EQ(entry.at("media_guid"), film);

    const int size = 5;
    json joined = json::array();
    for (int page = 0;; ++page) {
        const auto part = Timeline(film, page, size);
        for (const auto& entry : part)
            joined.push_back(entry);
        // The client's rule for stopping. If the length is a multiple of 5, such as 15, three full
        // pages are followed by an empty one, which ends the loop.
        if (static_cast<int>(part.size()) < size)
            break;
    }
    // Equality with the single large page rules out gaps, repeats and a different order at the
    // page borders, including among entries with equal times.
    EXPECT_EQ(joined, whole);
    EXPECT_TRUE(Timeline(film, 1000, size).empty());

    const auto outstanding = Get("/wapi/media/" + film + "/ptl?page=0&page_size=500&just_outstanding=1");
    EXPECT_LT(outstanding.size(), whole.size());
    for (const auto& entry : outstanding)
        EXPECT_EQ(entry.at("outstanding"), 1);
}

TEST_F(Content, DemoTimelinesHoldSimilarProductsEntriesWithoutProductAndEmptyMedia)
{
    int similar = 0;
    int withoutProduct = 0;
    int emptyTimelines = 0;
    int timelinesWithoutProducts = 0;
    for (const int type : { 0, 1 }) {
        for (const auto& ref : AllMedia(type)) {
            const std::string guid = ref.at("guid");
            const auto entries = Timeline(guid, 0, 500);
            // The comparison adds 1 or 0, as in the counters below.
            emptyTimelines += entries.empty();
            for (const auto& entry : entries) {
                similar += entry.at("similarity") == 0;
                withoutProduct += entry.at("product_guid") == "";
            }
            const auto products = Get(
                "/wapi/media/" + guid + "/products/findByMostViewed?time=31556926&page=0&page_size=100");
            // Requires entries on the timeline, so the medium with the empty timeline is not
            // counted here as well.
            timelinesWithoutProducts += !entries.empty() && products.empty();
        }
    }
    EXPECT_GT(similar, 0);
    EXPECT_GT(withoutProduct, 0);
    // This count and the next are exact, so a change to the demo data that adds or removes such a
    // medium has to adjust them.
    EXPECT_EQ(emptyTimelines, 1);
    EXPECT_EQ(timelinesWithoutProducts, 1);
}

TEST_F(Content, ProductsOfAMediaAreThoseOfItsTimelineRankedByViews)
{
    const std::string film = FilmWithTimeline();
    std::set<std::string> onTimeline;
    for (const auto& entry : Timeline(film, 0, 500)) {
        if (entry.at("product_guid") != "")
            onTimeline.insert(entry.at("product_guid"));
    }
    const auto target
        = "/wapi/media/" + film + "/products/findByMostViewed?time=31556926&page=0&page_size=100";
    const auto products = Guids(Get(target));
    EXPECT_EQ(std::set<std::string>(products.begin(), products.end()), onTimeline);
    // The sets above drop repeats, so [A, B, B] would still equal {A, B}; comparing the sizes
    // catches that.
    EXPECT_EQ(products.size(), onTimeline.size());

    // One view is enough to move the last product to the front, as this test has viewed no other
    // product.
    const std::string last = products.back();
    Get("/wapi/products/" + last + "/actions/view");
    EXPECT_EQ(Guids(Get(target)).front(), last);

    // A series lists the products of all its episodes.
    const auto series = SeriesWithSeasons(3);
    // The expected set is built from the timelines of all three seasons, and a product seen in
    // several episodes counts once.
    std::set<std::string> episodeProducts;
    for (int season = 1; season <= 3; ++season) {
        for (const auto& ref : Get("/wapi/media/tv_series/" + series.at("guid").get<std::string>()
                 + "/chapters?seasson_number=" + std::to_string(season))) {
            for (const auto& entry : Timeline(ref.at("guid"), 0, 500)) {
                if (entry.at("product_guid") != "")
                    episodeProducts.insert(entry.at("product_guid"));
            }
        }
    }
    const auto seriesProducts = Guids(Get("/wapi/media/tv_series/" + series.at("guid").get<std::string>()
        + "/products/findByMostViewed?time=31556926&page=0&page_size=500"));
    EXPECT_EQ(std::set<std::string>(seriesProducts.begin(), seriesProducts.end()), episodeProducts);
}

TEST_F(Content, ProductsBrandsRetailersAndPurchaseLinks)
{
    // Gathers products from film and episode timelines, so the loop below visits each one once.
    std::set<std::string> products;
    for (const int type : { 0, 1 }) {
        for (const auto& ref : AllMedia(type)) {
            for (const auto& entry : Timeline(ref.at("guid"), 0, 500)) {
                if (entry.at("product_guid") != "")
                    products.insert(entry.at("product_guid"));
            }
        }
    }
    int withoutLinks = 0;
    int free = 0;
    int withThree = 0;
    std::set<std::string> brandNames;
    for (const auto& guid : products) {
        const auto product = Get("/wapi/products/" + guid);
        EXPECT_EQ(Keys(product),
            (std::vector<std::string> {
                "brand_guid", "description", "guid", "icon_url", "name", "outstanding" }));
        // Get and at("name") fail if the product's brand_guid does not lead to a brand record; the
        // retailer of each link is checked the same way.
        brandNames.insert(Get("/wapi/brands/" + product.at("brand_guid").get<std::string>()).at("name"));
        const auto links = Get("/wapi/products/" + guid + "/purchase_links");
        withoutLinks += links.empty();
        withThree += links.size() == 3;
        for (const auto& link : links) {
            EXPECT_EQ(link.at("product_guid"), guid);
            // Adds 1 for a price of exactly zero; the demo may hold at most one such link.
            free += link.at("price") == 0.0;
            const auto retailer = Get("/wapi/retailers/" + link.at("retailer_guid").get<std::string>());
            EXPECT_TRUE(retailer.at("image_url").is_string());
        }
    }
    EXPECT_GE(products.size(), 40u);
    EXPECT_GT(withoutLinks, 0);
    EXPECT_GT(withThree, 0);
    EXPECT_LE(free, 1);
    EXPECT_GE(Get("/wapi/brands?page=0&page_size=100").size(), 12u);
    bool none = false;
    for (const auto& brand : Get("/wapi/brands?page=0&page_size=100"))
        none = none || brand.at("name") == "None";
    EXPECT_TRUE(none);
    EXPECT_GE(Get("/wapi/retailers?page=0&page_size=100").size(), 5u);
}

TEST_F(Content, LinkClicksMustNameALinkOfTheProduct)
{
    std::string productWithLink;
    std::string link;
    std::string otherProduct;
    const std::string film = FilmWithTimeline();
    for (const auto& product :
        Get("/wapi/media/" + film + "/products/findByMostViewed?time=1&page=0&page_size=100")) {
        const auto links = Get("/wapi/products/" + product.at("guid").get<std::string>() + "/purchase_links");
        // The first product with links supplies the valid pair. Each other product, with or
        // without links, can become the one the link does not belong to.
        if (!links.empty() && link.empty()) {
            productWithLink = product.at("guid");
            link = links.at(0).at("guid");
        } else if (otherProduct.empty()) {
            otherProduct = product.at("guid");
        }
    }
    ASSERT_FALSE(link.empty());
    ASSERT_FALSE(otherProduct.empty());
    EXPECT_EQ(Call("GET", "/wapi/products/" + productWithLink + "/purchase_links/" + link + "/actions/click",
                  "", session)
                  .status,
        200);
    // Both guids exist, so the 404 shows that the service checks that they belong together.
    EXPECT_EQ(Call("GET", "/wapi/products/" + otherProduct + "/purchase_links/" + link + "/actions/click", "",
                  session)
                  .status,
        404);
}

TEST_F(Content, PicturesArePngUnderStableLinksWithoutASession)
{
    const std::string film = AllMedia(0).at(0).at("guid");
    const std::string url = Get("/wapi/media/films/" + film).at("icon_url");
    // Call takes a path, so the scheme and host are cut off and "/wapi/pictures/..." remains. The
    // length comes from the same literal the service puts in front of its links.
    const std::string path = url.substr(std::string("http://127.0.0.1:8766").size());
    const auto first = Call("GET", path);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.contentType, "image/png");
    // The eight bytes every PNG file begins with.
    EXPECT_EQ(first.body.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    Restart();
    EXPECT_EQ(Call("GET", path).body, first.body);
    // Get still uses the session from SetUp, so this also requires the session to outlast the
    // restart.
    EXPECT_EQ(Get("/wapi/media/films/" + film).at("icon_url"), url);
    EXPECT_EQ(Call("GET", "/wapi/pictures/unknown").status, 404);
}

TEST_F(Content, PublicUrlSettingOverridesTheHostHeader)
{
    auto config = BaseConfig();
    config.publicBaseUrl = "https://media.example.org/wapi";
    // Destroys the old service first. Plain assignment would build the new one while the old one
    // still had the same database in use.
    service.reset();
    service = std::make_unique<Service>(config);
    // The session opened on the previous instance has to be accepted by the new one.
    const std::string film = AllMedia(0).at(0).at("guid");
    const std::string url = Get("/wapi/media/films/" + film).at("icon_url");
    EXPECT_EQ(url.rfind("https://media.example.org/wapi/pictures/", 0), 0u);
}

} // namespace
} // namespace service::testing
