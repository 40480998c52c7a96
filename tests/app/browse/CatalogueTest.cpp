/*
 * Runs the catalogue against a demo service and checks how products become rows, how scrolling
 * brings in further pages, and which screen the user ends up on. The helpers at the top choose
 * media from the demo data by the products its timeline names, and the expected counts are worked
 * out from there. The media is first set on the Catalogue context, and the list then fetches
 * products for it page by page. One fixture opens the real screen, and the one derived from it
 * builds the list alone in a probe scene with two products to a page.
 */
#include "app/TestApp.h"

#include "app/browse/CatalogueAccess.h"
#include "app/browse/IncrementalCatalogue.h"
#include "app/core/ContextsController.h"
#include "app/core/contexts/Catalogue.h"
#include "app/core/contexts/NoProductsPage.h"
#include "app/core/contexts/SelectSeason.h"
#include "app/net/Cache.h"
#include "app/screens/ProductCardTemplate.h"
#include "app/search/AudioSearchFixture.h"

#include "engine/Scenes.h"
#include "engine/Spawn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using apptest::TestApp;
using quorin::IncrementalCatalogue;

namespace {

namespace wire = quorin::DataSchemes;

const service::Catalogue& Demo()
{
    return apptest::DemoCatalogue(0);
}

// Collects the distinct products of one medium. A product may appear at several moments of the
// timeline, and the set makes it count once.
std::set<std::string> ProductsOf(const std::string& media)
{
    std::set<std::string> products;
    for (const auto& entry : Demo().timeline)
        if (entry.mediaGuid == media && !entry.productGuid.empty())
            products.insert(entry.productGuid);
    return products;
}

// With false this gives the first film that has no products, or null if there is none. With true
// it gives the film with the most, so that the list has enough to page through.
const service::MediaRecord* Film(bool withProducts)
{
    const service::MediaRecord* best = nullptr;
    for (const auto& media : Demo().media) {
        if (media.type != service::MediaType::Film)
            continue;
        const std::size_t count = ProductsOf(media.guid).size();
        if (!withProducts && count == 0)
            return &media;
        // The first film is taken whatever its count, and after that only a higher count replaces
        // it: of films with 3, 5 and 5 products the second is kept.
        if (withProducts && (!best || count > ProductsOf(best->guid).size()))
            best = &media;
    }
    return best;
}

// Fills in the guid and the title alone, as an opener with little knowledge of the film would pass
// them. The tests compare no other field.
wire::FilmData WireFilm(const service::MediaRecord& film)
{
    wire::FilmData data;
    data.guid = film.guid;
    data.title = film.title;
    return data;
}

std::vector<wire::ProductData> Products(std::vector<std::string> guids)
{
    std::vector<wire::ProductData> products;
    for (std::string& guid : guids) {
        wire::ProductData product;
        product.guid = std::move(guid);
        products.push_back(std::move(product));
    }
    return products;
}

TEST(CatalogueRows, ProductsArePairedInOrderAndALoneLastOneKeepsItsRow)
{
    struct Case {
        std::vector<std::string> products;
        std::vector<std::pair<std::string, std::string>> rows;
    };
    // Five products make three rows, the last with an empty guid on the right. An empty guid
    // inside the list is different: it loses the whole row, and 3 and 4 still pair up as before.
    const std::vector<Case> cases {
        { {}, {} },
        { { "1" }, { { "1", "" } } },
        { { "1", "2", "3", "4", "5" }, { { "1", "2" }, { "3", "4" }, { "5", "" } } },
        // A partner without a guid takes its row with it.
        { { "1", "", "3", "4" }, { { "3", "4" } } },
    };
    for (const Case& c : cases) {
        const std::vector<quorin::CatalogueItemModel> rows
            = IncrementalCatalogue::AddToList(Products(c.products));
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& row : rows)
            got.emplace_back(row.product_guid_left, row.product_guid_right);
        EXPECT_EQ(got, c.rows) << c.products.size() << " products";
    }
}

class CatalogueTest : public ::testing::Test {
protected:
    CatalogueTest()
    {
        // Stored before StartUp, so that the start already finds it.
        app.preferences().SetInt("TutorialSeen", 1);
        app.StartUp();
    }
    quorin::Catalogue& context()
    {
        return app.manager().contexts_controller->GetContext<quorin::Catalogue>("Catalogue");
    }
    // As the openers do: the media is set without waiting, the screen opens.
    void Open(wire::BaseMediaData media)
    {
        engine::Spawn(context().SetMediaData(std::move(media)));
        app.manager().ChangeContext("Catalogue");
        app.Run(1);
    }
    // Gives null while no list exists, as can happen during a change of screen, so waits that span
    // such a change test the pointer first.
    IncrementalCatalogue* list() { return engine::FindObjectOfType<IncrementalCatalogue>(); }
    // Counts the requests for a medium whatever their page, since the text stops before the query
    // that carries the page number.
    int PageRequests(const std::string& media)
    {
        return app.service().RequestsTo(media + "/products/findByMostViewed");
    }

    TestApp app;
};

// The list built with a small page, so that a demo film spans several.
class CataloguePagingTest : public CatalogueTest {
protected:
    // A row a page, and a viewport a row high, so that even a demo film
    // spans more pages than the screen calls for.
    static constexpr int pageSize = 2;

    void OpenProbe(const service::MediaRecord& film)
    {
        // The media is set half a second before the list exists, so the list has something to
        // fetch as soon as it starts.
        engine::Spawn(context().SetMediaData(wire::BaseMediaData(WireFilm(film))));
        app.Run(0.5);
        engine::Scenes::Register("CatalogueProbe", [](engine::Node& root) {
            root.rect().anchorMin = { 0, 0 };
            root.rect().anchorMax = { 1, 1 };
            engine::Node& node = root.AddChild("list");
            node.rect().anchorMin = { 0, 1 };
            node.rect().anchorMax = { 1, 1 };
            node.rect().pivot = { 0.5f, 1 };
            // A width of 0 adds nothing to the stretch between the anchors, and the height shows a
            // single row, hung from the top edge.
            node.rect().size = { 0, quorin::catalogueRowHeight };
            auto& catalogue = node.AddComponent<IncrementalCatalogue>();
            catalogue.Params.itemTemplate = quorin::BuildCatalogueRow;
            catalogue.Params.defaultItemSize = quorin::catalogueRowHeight;
            // With two products to a page, a full page fills exactly one row.
            catalogue.Params.preFetchedItemsCount = pageSize;
        });
        engine::Scenes::LoadAdditive("CatalogueProbe");
        app.RunFrames(2);
        // A failed ASSERT returns from this helper alone, and the test that called it goes on.
        ASSERT_NE(list(), nullptr);
        // The count goes up before it is compared, so two overlapping fetches would leave a
        // maximum of 2.
        list()->StartedFetching.Add([this] { maxInFlight = std::max(maxInFlight, ++inFlight); });
        list()->EndedFetching.Add([this] { --inFlight; });
    }
    // Lets the list settle, counting what is in flight every frame.
    void Settle(double seconds)
    {
        // The condition is never met, so the app runs for the whole time given.
        app.RunUntil([] { return false; }, seconds);
    }

    int inFlight { 0 };
    int maxInFlight { 0 };
};

TEST_F(CataloguePagingTest, PagesFollowTheRowsOnScreenOneRequestAtATimeUntilTheLastPage)
{
    const service::MediaRecord* film = Film(true);
    ASSERT_NE(film, nullptr);
    const int products = static_cast<int>(ProductsOf(film->guid).size());
    // More than 12 products means at least seven pages, well beyond what a viewport one row high
    // calls for.
    ASSERT_GT(products, 6 * pageSize) << "the demo film spans several pages";
    OpenProbe(*film);
    Settle(2);

    // At the top only the pages the rows on screen call for are in.
    IncrementalCatalogue& catalogue = *list();
    const int rowsAtTop = catalogue.rowCount();
    EXPECT_GT(rowsAtTop, 0);
    // The bound moves with the row in view. At index 0 it allows 5 rows, while 13 products would
    // fill 7, so a list that loads everything at once fails here.
    EXPECT_LE(rowsAtTop, catalogue.CurrentIndex() + pageSize + 2 + 1);
    EXPECT_FALSE(catalogue.loadedAll());
    const int requestsAtTop = PageRequests(film->guid);

    // Scrolling down brings the rest in, page by page.
    for (int i = 0; i < 40 && !catalogue.loadedAll(); ++i) {
        // 0 is the end of the list and 1 its start. A new page makes the list longer and moves the
        // end away, so the jump is repeated. The limit of 40 rounds turns a list that stops paging
        // into a failed check instead of an endless loop.
        catalogue.SetNormalizedPosition(0);
        Settle(0.2);
    }
    Settle(1);
    EXPECT_TRUE(catalogue.loadedAll());
    EXPECT_GT(PageRequests(film->guid), requestsAtTop);
    // Half the products, rounded up for a lone last one: 13 give 7 rows.
    EXPECT_EQ(catalogue.rowCount(), (products + 1) / 2);
    // A page that is not full marks the end. 13 products take 7 requests, the last bringing one
    // product, and 14 take 8, the last bringing none.
    EXPECT_EQ(PageRequests(film->guid), products / pageSize + 1);
    EXPECT_EQ(maxInFlight, 1);

    // Nothing more is asked for once the last page is in.
    const int requests = PageRequests(film->guid);
    catalogue.SetNormalizedPosition(0);
    Settle(1);
    EXPECT_EQ(PageRequests(film->guid), requests);
}

TEST_F(CataloguePagingTest, AFailedPageStopsThePagingWithoutASecondRequestInFlight)
{
    const service::MediaRecord* film = Film(true);
    ASSERT_NE(film, nullptr);
    // Pages are numbered from 0, so this fails the second request and lets the first succeed.
    app.service().Answer("page=1", 500, "Internal error");
    OpenProbe(*film);
    for (int i = 0; i < 10; ++i) {
        list()->SetNormalizedPosition(0);
        Settle(0.2);
    }
    // Pages 0 and 1 were asked for once each. Ten more jumps to the end bring neither a retry nor
    // page 2.
    EXPECT_EQ(app.service().RequestsTo(film->guid + "/products/findByMostViewed?"), 2);
    // The list still reports a fetch under way after the failure, and the one row it shows comes
    // from the first page.
    EXPECT_TRUE(list()->fetching());
    EXPECT_EQ(list()->rowCount(), pageSize / 2);
}

TEST_F(CatalogueTest, AFilmFillsTheHeaderAndComesBackWhereTheUserLeftIt)
{
    const service::MediaRecord* film = Film(true);
    ASSERT_NE(film, nullptr);
    Open(wire::BaseMediaData(WireFilm(*film)));
    ASSERT_EQ(app.currentScreen(), "Catalogue");
    ASSERT_TRUE(app.RunUntil([this] { return list()->rowCount() > 0; }, 2));
    EXPECT_EQ(app.TextOf("Catalogue/catalogue/catalogue_header/titles/title"), film->title);
    EXPECT_FALSE(app.IsShown("Catalogue/catalogue/top_bar/seasons_button")) << "a film has no seasons";
    EXPECT_FALSE(app.IsShown("Catalogue/catalogue/products/loading"));

    list()->SetNormalizedPosition(0.4f);
    app.Run(0.5);
    // The position is read back once the list has settled, and this value, not the 0.4 asked for,
    // is what must return.
    const float left = list()->GetNormalizedPosition();
    // Must be clearly away from the start at 1, or a list that forgot its place would pass as
    // well.
    ASSERT_LT(left, 0.9f);
    app.manager().ChangeContext("Descubre");
    app.Run(1);
    app.manager().Back();
    app.Run(1);
    ASSERT_EQ(app.currentScreen(), "Catalogue");
    ASSERT_TRUE(app.RunUntil([this] { return list() && list()->rowCount() > 0; }, 2));
    app.Run(0.5);
    EXPECT_NEAR(list()->GetNormalizedPosition(), left, 0.01f);

    // The same film opened again keeps the place; another starts at the top.
    Open(wire::BaseMediaData(WireFilm(*film)));
    EXPECT_NEAR(context().currentNormalizedScrollValue, left, 0.01);
    const service::MediaRecord* other = nullptr;
    for (const auto& media : Demo().media)
        if (media.type == service::MediaType::Film && media.guid != film->guid)
            other = &media;
    ASSERT_NE(other, nullptr);
    // Sets the media without changing the screen, which shows that the context itself puts the
    // position back to 1 for another film.
    engine::Spawn(context().SetMediaData(wire::BaseMediaData(WireFilm(*other))));
    app.Run(0.5);
    EXPECT_EQ(context().currentNormalizedScrollValue, 1.0);
}

TEST_F(CatalogueTest, AnEpisodesCatalogueWaitsForItsSeriesAndListsTheWholeSeries)
{
    const service::MediaRecord* episode = nullptr;
    // There is no break, so the last episode with products of its own is the one used.
    for (const auto& media : Demo().media)
        if (media.type == service::MediaType::Episode && !ProductsOf(media.guid).empty())
            episode = &media;
    ASSERT_NE(episode, nullptr);
    const service::MediaRecord* film = Film(true);
    // The context still holds a film when the episode's catalogue opens.
    engine::Spawn(context().SetMediaData(wire::BaseMediaData(WireFilm(*film))));
    app.Run(0.5);
    // Noted before the episode opens. A list that did not wait for the series would ask for the
    // film still held, and this count would rise.
    const int filmRequests = PageRequests(film->guid);

    wire::TVSeriesChapterData chapter;
    chapter.guid = episode->guid;
    chapter.title = episode->title;
    chapter.seasson_number = episode->seasonNumber;
    // The chapter names its series by guid alone, so the series data has to be fetched before the
    // list can start.
    chapter.tv_series = episode->seriesGuid;
    Open(wire::BaseMediaData(chapter));
    ASSERT_TRUE(app.RunUntil([this] { return list()->rowCount() > 0; }, 3));

    // Asserted first, because std::get on the next line throws if the variant still holds another
    // kind of media.
    ASSERT_TRUE(std::holds_alternative<wire::TVSeriesData>(list()->media()));
    EXPECT_EQ(std::get<wire::TVSeriesData>(list()->media()).guid, episode->seriesGuid);
    EXPECT_EQ(PageRequests(film->guid), filmRequests) << "the film it replaced was never listed";
    // At least one, since a series may need several pages.
    EXPECT_GE(app.service().RequestsTo("tv_series/" + episode->seriesGuid + "/products/findByMostViewed"), 1);
    const auto& seasons = app.manager().contexts_controller->GetContext<quorin::SelectSeason>("SelectSeason");
    // The season screen gets its series ahead of time, so the button tapped below only has to
    // change the screen.
    EXPECT_EQ(seasons.tvSerieData.guid, episode->seriesGuid);
    EXPECT_TRUE(app.IsShown("Catalogue/catalogue/top_bar/seasons_button"));
    app.Tap("Catalogue/catalogue/top_bar/seasons_button");
    app.Run(1);
    EXPECT_EQ(app.currentScreen(), "SelectSeason");
}

TEST_F(CatalogueTest, AFilmWithoutProductsLeadsToTheNoProductsPageAndBackSkipsTheCatalogue)
{
    const service::MediaRecord* film = Film(false);
    ASSERT_NE(film, nullptr) << "the demo catalogue has a film without products";
    Open(wire::BaseMediaData(WireFilm(*film)));
    // The move happens once the answer shows that there are no products, so the test waits for the
    // screen instead of expecting it at once.
    ASSERT_TRUE(app.RunUntil([this] { return app.currentScreen() == "NoProductsPage"; }, 3));
    const auto& page
        = app.manager().contexts_controller->GetContext<quorin::NoProductsPage>("NoProductsPage");
    EXPECT_EQ(page.title, film->title);
    // Ending up on this page also switches the cache off for the rest of the session, and the log
    // says so.
    EXPECT_FALSE(quorin::Cache::Instance().enabled());
    EXPECT_TRUE(app.log().Contains(engine::LogLevel::Info, "Cache disabled in this session."));

    app.PressBack();
    app.Run(1);
    // Going back to the catalogue would find no products again and lead straight back to the page
    // just left.
    EXPECT_EQ(app.currentScreen(), "Descubre");
}

TEST_F(CatalogueTest, DraggingTheListUpShrinksTheHeaderAndItGrowsBackAtTheStart)
{
    Open(wire::BaseMediaData(WireFilm(*Film(true))));
    // Needs more than two rows, so that the drag has something to scroll.
    ASSERT_TRUE(app.RunUntil([this] { return list()->rowCount() > 2; }, 2));
    auto* screen = engine::FindObjectOfType<quorin::CatalogueAccess>();
    ASSERT_TRUE(screen->isLarge());
    // A positive distance drags the list up, and the negative one further down drags it back.
    app.Drag("Catalogue/catalogue/products/list", 0, 200);
    app.Run(0.5);
    EXPECT_FALSE(screen->isLarge());
    EXPECT_FALSE(app.IsShown("Catalogue/catalogue/catalogue_header/backdrop"));
    // Back towards the start, from further down.
    list()->SetNormalizedPosition(0.9f);
    app.Run(0.2);
    // From 0.9, just short of the start at 1, this drag carries the list to its start, where the
    // large header returns.
    app.Drag("Catalogue/catalogue/products/list", 0, -600);
    app.Run(1);
    EXPECT_TRUE(screen->isLarge());
}

} // namespace
