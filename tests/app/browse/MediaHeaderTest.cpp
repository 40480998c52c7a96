/*
 * Builds a catalogue header alone, under a bare node and without its page, and checks what it
 * shows for a film, a series, an episode and an empty record. The fixture starts the app, makes
 * the header and hands it two extra buttons. The tests then pass a record to Fill and let the app
 * run before reading the header's texts back, since some of them appear only after later frames.
 * Fill also writes the record into the MediaInfo context, which two of the tests read.
 */
#include "app/TestApp.h"
#include "app/browse/CatalogueHeader.h"
#include "app/core/ContextsController.h"
#include "app/core/contexts/MediaInfo.h"
#include "app/records/FilmData.h"
#include "app/records/TVSeriesChapterData.h"
#include "app/records/TVSeriesData.h"
#include "app/screens/CatalogueHeaderTemplate.h"
#include "app/search/AudioSearchFixture.h"

#include "engine/Scenes.h"
#include "engine/Template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

namespace {

using quorin::CatalogueHeader;
namespace DataSchemes = quorin::DataSchemes;

class MediaHeader : public ::testing::Test {
protected:
    MediaHeader()
    {
        // The app member is built before this body runs, but it still has to be started before
        // nodes are made. The header pointer stays null until Instantiate below.
        app.StartUp();
        engine::Node& parent = engine::Scenes::CreateKeptNode("headers");
        header = engine::Instantiate(
            [](engine::Node& root) { quorin::BuildCatalogueHeader(root, true); }, parent)
                     .GetComponent<CatalogueHeader>();
        // The optional buttons, as a media info design adds them.
        header->selectSeasonButton = parent.AddChild("select_season");
        // Both buttons hang under the parent, beside the header; the header only gets pointers to
        // them and shows or hides them by those.
        header->openSerieGeneralButton = parent.AddChild("open_series");
    }

    // One text field serves two facts: a film's or an episode's running time, and a series' count
    // of seasons.
    std::string Duration() { return header->duration->text; }
    bool SelectSeasonShown() const { return header->selectSeasonButton->activeSelf(); }
    bool OpenSeriesShown() const { return header->openSerieGeneralButton->activeSelf(); }
    const DataSchemes::BaseMediaData& MediaInfoRecord()
    {
        return app.manager().contexts_controller->GetContext<quorin::MediaInfo>("MediaInfo").genericData;
    }

    // A negative count accepts any number of seasons, otherwise the count must match exactly. It
    // throws when nothing fits, so callers can use the reference without a check, and the
    // exception fails the test. The reference points into the demo catalogue.
    static const service::MediaRecord& Demo(service::MediaType type, int seasons = -1)
    {
        const auto& media = apptest::DemoCatalogue(0).media;
        const auto found = std::find_if(media.begin(), media.end(), [&](const service::MediaRecord& record) {
            return record.type == type && (seasons < 0 || record.numberOfSeasons == seasons);
        });
        if (found == media.end())
            throw std::logic_error("no such demo media");
        return *found;
    }

    apptest::TestApp app;
    CatalogueHeader* header { nullptr };
};

TEST_F(MediaHeader, AFilmShowsItsTitleYearAndRunningTimeAndNoButtons)
{
    DataSchemes::FilmData film;
    film.guid = "film-1";
    film.title = "El último verano";
    film.production_year = 1998;
    // 5025 seconds are 1 hour (3600), 23 minutes (1380) and 45 seconds, hence 1:23:45 below.
    film.duration = 5025;
    film.description = "Un verano en la costa.";
    header->Fill(film, "ignored for films");
    app.RunFrames(2);
    EXPECT_EQ(header->titles.front()->text, "El último verano");
    EXPECT_EQ(header->year->text, "1998");
    EXPECT_EQ(Duration(), "1:23:45");
    EXPECT_EQ(header->description->text, "Un verano en la costa.");
    EXPECT_FALSE(SelectSeasonShown());
    EXPECT_FALSE(OpenSeriesShown());
    // Fatal, because std::get in the next line throws when the variant holds another kind of
    // record.
    ASSERT_TRUE(std::holds_alternative<DataSchemes::FilmData>(MediaInfoRecord()));
    EXPECT_EQ(std::get<DataSchemes::FilmData>(MediaInfoRecord()).guid, film.guid);
}

TEST_F(MediaHeader, ASeriesCountsItsSeasonsInTheWordForOneOrMany)
{
    struct Case {
        int seasons;
        std::string shown;
    };
    // The service's English texts 143 and 151.
    for (const Case& c : { Case { 1, "1 Season" }, Case { 3, "3 Seasons" } }) {
        // The demo catalogue must hold a series of exactly one season and another of exactly
        // three.
        const service::MediaRecord& demo = Demo(service::MediaType::Series, c.seasons);
        DataSchemes::TVSeriesData series;
        series.guid = demo.guid;
        series.title = demo.title;
        series.number_of_seassons = demo.numberOfSeasons;
        series.production_year = demo.productionYear;
        header->Fill(series, "");
        // The same header is filled twice, so the second round also proves that "1 Season" gives
        // way to "3 Seasons". On a timeout the message prints the text that was there instead.
        ASSERT_TRUE(app.RunUntil([&] { return Duration() == c.shown; }, 5)) << Duration();
        EXPECT_EQ(header->titles.front()->text, demo.title);
        EXPECT_EQ(header->year->text, std::to_string(demo.productionYear));
        EXPECT_TRUE(SelectSeasonShown());
        EXPECT_FALSE(OpenSeriesShown());
    }
}

TEST_F(MediaHeader, AnEpisodeShowsItsOwnFactsUnderItsSeriesPicture)
{
    const service::MediaRecord& demo = Demo(service::MediaType::Episode);
    const auto& media = apptest::DemoCatalogue(0).media;
    const auto series = std::find_if(media.begin(), media.end(),
        [&](const service::MediaRecord& record) { return record.guid == demo.seriesGuid; });
    // The last check of this test reads the series' picture through this iterator, so a missing
    // series must stop the test here.
    ASSERT_NE(series, media.end());
    DataSchemes::TVSeriesChapterData episode;
    episode.guid = demo.guid;
    episode.tv_series = demo.seriesGuid;
    // 2700 seconds are 45 minutes; the hour is still written, as 0.
    episode.duration = 2700;
    episode.production_year = 2021;
    episode.description = "El primer episodio.";
    header->Fill(episode, "T1 E1 · Piloto");
    // The year is the sign that the episode has been shown; the texts below are read only after it
    // appears.
    ASSERT_TRUE(app.RunUntil([&] { return header->year->text == "2021"; }, 5));
    EXPECT_EQ(header->titles.front()->text, "T1 E1 · Piloto");
    EXPECT_EQ(Duration(), "0:45:00");
    EXPECT_EQ(header->description->text, "El primer episodio.");
    EXPECT_FALSE(SelectSeasonShown());
    EXPECT_TRUE(OpenSeriesShown());
    // The picture is the series' backdrop, downloaded once the series came.
    ASSERT_TRUE(app.RunUntil([&] { return app.service().RequestsTo(series->backgroundPicture) > 0; }, 5));
}

TEST_F(MediaHeader, NoRecordChangesNothingButTheMediaInfoPagesRecord)
{
    DataSchemes::FilmData film;
    film.guid = "film-2";
    film.title = "Antes";
    header->Fill(film, "");
    // A default record holds std::monostate. The header keeps the film's title, yet the context
    // loses the film, so the two differ after this call.
    header->Fill(DataSchemes::BaseMediaData {}, "");
    app.RunFrames(2);
    EXPECT_EQ(header->titles.front()->text, "Antes");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(MediaInfoRecord()));
}

} // namespace
