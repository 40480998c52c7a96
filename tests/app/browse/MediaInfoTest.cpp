/*
 * Opens the media info page inside the running app and checks its header, seasons, lists and
 * buttons, and where its exits lead. Each test builds a film or series record from the demo
 * catalogue and calls Open, which stores it in the page's context before switching to the page.
 * Results are then read by node path, from the manager and from the requests the service counted.
 * A forced service failure has to be set before Open, since the page sends its requests while it
 * opens.
 */
#include "app/TestApp.h"

#include "app/browse/MediaInfoAccess.h"
#include "app/core/ContextsController.h"
#include "app/core/contexts/Catalogue.h"
#include "app/core/contexts/MediaInfo.h"
#include "app/search/AudioSearchFixture.h"
#include "app/ui/widgets/BottomBarController.h"

#include "engine/Scenes.h"

#include <gtest/gtest.h>

#include <string>

using apptest::TestApp;
using quorin::MediaInfoAccess;

namespace {

namespace wire = quorin::DataSchemes;

// The count of seasons is a minimum here: 2 accepts a series of two seasons or of five. The result
// points into the demo catalogue, and is null when no record fits.
const service::MediaRecord* FirstOf(service::MediaType type, int seasons = 0)
{
    for (const auto& media : apptest::DemoCatalogue(0).media)
        if (media.type == type && media.numberOfSeasons >= seasons)
            return &media;
    return nullptr;
}

class MediaInfoTest : public ::testing::Test {
protected:
    MediaInfoTest()
    {
        // Written before StartUp, so the flag is already in place when the app starts.
        app.preferences().SetInt("TutorialSeen", 1);
        app.StartUp();
    }
    // The record must be in the context before ChangeContext, because the page is told what to
    // show through it alone. A failed assertion in here leaves only Open; the calling test carries
    // on.
    void Open(wire::BaseMediaData media)
    {
        app.manager().contexts_controller->GetContext<quorin::MediaInfo>("MediaInfo").genericData
            = std::move(media);
        app.manager().ChangeContext("MediaInfo");
        app.Run(1.5);
        ASSERT_TRUE(app.IsLoaded("MediaInfo"));
    }
    // Looks the page up again on each call and dereferences the result, so it may be used only
    // while the page is open.
    MediaInfoAccess& page() { return *engine::FindObjectOfType<MediaInfoAccess>(); }
    // Where the bar stands once its move is over: at its shown or hidden place.
    bool BarAt(bool shown)
    {
        // Compares the bar's background with the place's own node, so no coordinates are fixed in
        // the test. A bar still on its way matches neither place, which is why the tests run the
        // app first.
        const auto& bar = *app.manager().bottom_bar;
        const engine::Node& place = shown ? bar.visiblePosition.get() : bar.hidePosition.get();
        return app.Find("Foreground/bottomBar/bottomBG")->rect().position == place.rect().position;
    }
    // A plain pointer, so the tests wrap it in std::string before adding to it; two character
    // pointers cannot be joined with a plus.
    static constexpr const char* body = "MediaInfo/body/content/";

    TestApp app;
};

TEST_F(MediaInfoTest, AFilmShowsItsHeaderAndProductsAndLeadsToItsCatalogue)
{
    const service::MediaRecord* film = FirstOf(service::MediaType::Film);
    ASSERT_NE(film, nullptr);
    wire::FilmData data;
    data.guid = film->guid;
    data.title = film->title;
    data.description = film->description;
    Open(wire::BaseMediaData(data));

    EXPECT_EQ(app.TextOf(std::string(body) + "catalogue_header/titles/title"), film->title);
    EXPECT_EQ(app.TextOf(std::string(body) + "catalogue_header/about/description"), film->description);
    EXPECT_FALSE(app.IsShown(std::string(body) + "seasons")) << "a film has no seasons";
    EXPECT_FALSE(app.IsShown(std::string(body) + "episodes"));
    // The path holds the film's guid, so a request for another media's products would not count.
    EXPECT_GE(app.service().RequestsTo("media/" + film->guid + "/products/findByMostViewed"), 1);
    EXPECT_TRUE(BarAt(false)) << "the page covers the bar";

    app.Tap(std::string(body) + "actions/catalogue_button");
    app.Run(1);
    EXPECT_FALSE(app.IsLoaded("MediaInfo"));
    EXPECT_EQ(app.currentScreen(), "Catalogue");
    const auto& catalogue = app.manager().contexts_controller->GetContext<quorin::Catalogue>("Catalogue");
    // The catalogue must have received this film through its own context, not merely have become
    // the current screen.
    EXPECT_EQ(wire::MediaGuid(catalogue.genericMediaData), film->guid);
}

TEST_F(MediaInfoTest, ASeriesOffersItsSeasonsAndASeasonOpensItsEpisodes)
{
    // Two seasons at least, since the test taps the second one.
    const service::MediaRecord* series = FirstOf(service::MediaType::Series, 2);
    ASSERT_NE(series, nullptr);
    wire::TVSeriesData data;
    data.guid = series->guid;
    data.title = series->title;
    data.number_of_seassons = series->numberOfSeasons;
    Open(wire::BaseMediaData(data));

    ASSERT_EQ(page().seasons().size(), static_cast<std::size_t>(series->numberOfSeasons));
    const std::string seasons = std::string(body) + "seasons/content/";
    // Season nodes are numbered from 1, so a series of three has season_1 to season_3.
    for (int n = 1; n <= series->numberOfSeasons; ++n)
        EXPECT_EQ(
            app.TextOf(seasons + "season_" + std::to_string(n) + "/name"), "Season " + std::to_string(n));
    EXPECT_TRUE(app.IsShown(std::string(body) + "episodes/heading")) << "the first season's episodes";

    app.Tap(seasons + "season_2");
    app.Run(1);
    EXPECT_FALSE(app.IsLoaded("MediaInfo"));
    ASSERT_EQ(app.currentScreen(), "SelectEpisode");
    // This title is expected with "Temporada", although the season buttons above read "Season".
    EXPECT_EQ(app.TextOf("SelectEpisode/page/top_bar/title"), series->title + ", Temporada 2");
}

TEST_F(MediaInfoTest, AFailedProductsRequestLeavesBothListsHiddenButTheSeasonsStay)
{
    const service::MediaRecord* series = FirstOf(service::MediaType::Series, 2);
    ASSERT_NE(series, nullptr);
    wire::TVSeriesData data;
    data.guid = series->guid;
    data.title = series->title;
    data.number_of_seassons = series->numberOfSeasons;
    // The failure stands ready before the page opens and asks for its products.
    app.service().Answer("products/findByMostViewed", 500, "Internal error");
    Open(wire::BaseMediaData(data));

    EXPECT_FALSE(app.IsShown(std::string(body) + "products"));
    EXPECT_FALSE(app.IsShown(std::string(body) + "episodes"));
    // The seasons come from the record's own count, so they must appear although the products
    // reply failed.
    EXPECT_TRUE(app.IsShown(std::string(body) + "seasons/content/season_1"));
    EXPECT_TRUE(app.IsShown(std::string(body) + "actions/catalogue_button"));
}

TEST_F(MediaInfoTest, ItsBackButtonClosesItThroughTheManagerAndBringsTheBarBackOverDiscover)
{
    const service::MediaRecord* film = FirstOf(service::MediaType::Film);
    wire::FilmData data;
    data.guid = film->guid;
    Open(wire::BaseMediaData(data));
    // The page lies over Discover without replacing it: the current screen keeps its name while
    // MediaInfo is loaded.
    ASSERT_EQ(app.currentScreen(), "Descubre");

    app.Tap("MediaInfo/top_bar/back/back_button");
    app.Run(1);
    EXPECT_FALSE(app.IsLoaded("MediaInfo"));
    // The manager keeps its own record of the open page. It must be cleared along with the page,
    // so both are checked.
    EXPECT_FALSE(app.manager().mediaInfoPageLoaded());
    EXPECT_TRUE(BarAt(true));
    EXPECT_EQ(app.currentScreen(), "Descubre");
}

} // namespace
