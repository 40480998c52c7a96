/*
 * Checks how a search result card turns a media reference into text and a poster, and how a row of
 * such cards is built from a list. Each test starts the whole app, makes cards from the manager's
 * template under one parent node, fills them and runs the app until the loaded data shows. The
 * expected titles, years and guids come from the demo catalogue rather than from literals. The row
 * tests reuse the same fixture but read the cards straight after the fill, without running a
 * frame.
 */
#include "AudioSearchFixture.h"

#include "app/TestApp.h"
#include "app/core/QuorinManagerAccess.h"
#include "app/core/contexts/Catalogue.h"
#include "app/core/contexts/Timeline.h"
#include "app/records/MediaType.h"
#include "app/search/MediaCard.h"
#include "app/search/MediaCardList.h"

#include "engine/Scenes.h"
#include "engine/Template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using apptest::TestApp;
using quorin::MediaCard;
using quorin::MediaCardList;
namespace DataSchemes = quorin::DataSchemes;

// The catalogue is a static built on the first call, so the references and pointers into its
// records that the tests hold stay valid throughout the run.
const service::Catalogue& Catalogue()
{
    return apptest::DemoCatalogue(0);
}

// Hands out the catalogue's own record, not a copy. A missing kind throws, so a test stops there
// instead of comparing against an empty record.
const service::MediaRecord& FirstOf(service::MediaType type)
{
    for (const service::MediaRecord& media : Catalogue().media)
        if (media.type == type)
            return media;
    throw std::logic_error("the demo catalogue has no media of that kind");
}

// Carries just the guid and the type number. The title, year and poster the tests expect are not
// in it, so the card has to load them.
DataSchemes::MediaData Reference(const service::MediaRecord& media)
{
    return { media.guid, static_cast<int>(media.type) };
}

// StartUp has to come before NewCard, which takes its template from the running app's manager.
class MediaCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.StartUp();
        parent = &engine::Scenes::CreateKeptNode("cards");
    }

    MediaCard& NewCard()
    {
        return *engine::Instantiate(app.manager().access->mediaCardTemplate, *parent).GetComponent<MediaCard>();
    }

    // Waits for both the name and the texture, so a card with its text but no poster yet doesn't
    // count as filled.
    bool Filled(const MediaCard& card) { return !card.mediaName->text.empty() && card.mediaImage->texture; }

    TestApp app;
    engine::Node* parent { nullptr };
};

TEST_F(MediaCardTest, AnEpisodeShowsItsSeasonAndChapterTheTitleOfItsSeriesAndOpensItsTimeline)
{
    const service::MediaRecord* episode = nullptr;
    // The loop has no break, so the last episode of season 2 is the one tested. Fixing the season
    // allows the literal "T2 E" below, with only the chapter taken from the record.
    for (const service::MediaRecord& media : Catalogue().media)
        if (media.type == service::MediaType::Episode && media.seasonNumber == 2)
            episode = &media;
    ASSERT_NE(episode, nullptr);
    std::string seriesTitle;
    // An episode's series is a catalogue record of its own, found through seriesGuid. Its title is
    // what the card shows in place of the episode's.
    for (const service::MediaRecord& media : Catalogue().media)
        if (media.guid == episode->seriesGuid)
            seriesTitle = media.title;

    MediaCard& card = NewCard();
    card.Fill(Reference(*episode));
    ASSERT_TRUE(app.RunUntil([&] { return Filled(card); }, 2));

    EXPECT_EQ(card.year->text, "T2 E" + episode->chapterNumber);
    EXPECT_EQ(card.mediaName->text, seriesTitle);
    EXPECT_TRUE(card.openTimeline);
    EXPECT_FALSE(card.imageSkeleton->activeSelf());
}

TEST_F(MediaCardTest, AFilmShowsItsYearAndPosterAndOpensItsCatalogue)
{
    const service::MediaRecord& film = FirstOf(service::MediaType::Film);
    MediaCard& card = NewCard();
    EXPECT_TRUE(card.imageSkeleton->activeSelf()) << "a skeleton until the poster arrives";
    card.Fill(Reference(film));
    ASSERT_TRUE(app.RunUntil([&] { return Filled(card); }, 2));

    EXPECT_EQ(card.mediaName->text, film.title);
    EXPECT_EQ(card.year->text, std::to_string(film.productionYear));
    EXPECT_FALSE(card.imageSkeleton->activeSelf());
    EXPECT_FALSE(card.openTimeline);

    // With openTimeline false, opening leads to the Catalogue screen. The change takes some
    // frames, hence the wait.
    card.Open();
    ASSERT_TRUE(app.RunUntil([&] { return app.currentScreen() == "Catalogue"; }, 2));
}

TEST_F(MediaCardTest, AMediaThatCannotBeLoadedLeavesTheCardAsItWas)
{
    MediaCard& card = NewCard();
    card.Fill(DataSchemes::MediaData { "no-such-media", quorin::DataSchemes::MediaType::FILM });
    // A failed load gives no condition to wait for, so the app simply runs on before the card is
    // checked for being unchanged.
    app.Run(1);
    EXPECT_EQ(card.mediaName->text, "");
    EXPECT_EQ(card.year->text, "");
    EXPECT_TRUE(card.imageSkeleton->activeSelf());
}

TEST_F(MediaCardTest, ARecognisedCardAtSecondZeroOpensTheTimelineFromItsStart)
{
    const service::MediaRecord& film = FirstOf(service::MediaType::Film);
    MediaCard& card = NewCard();
    card.Fill(Reference(film));
    // A film's card leaves this flag false when filled, so the test sets it by hand, as for a
    // recognised media. A mediaTime of 0 must then give timelineByTime false and a timelineTime of
    // 0.
    card.openTimeline = true;
    card.mediaTime = 0;
    ASSERT_TRUE(app.RunUntil([&] { return Filled(card); }, 2));

    card.Open();
    const auto& timeline = app.manager().contexts_controller->GetContext<quorin::Timeline>("Timeline");
    EXPECT_FALSE(timeline.timelineByTime);
    EXPECT_EQ(timeline.timelineTime, 0);
    EXPECT_EQ(timeline.mediaGUID, film.guid);
    ASSERT_TRUE(app.RunUntil([&] { return app.currentScreen() == "Timeline"; }, 2));
}

class MediaCardListTest : public MediaCardTest {
protected:
    // Builds by hand the nodes and references a row needs: a title label, a content node that
    // receives the cards, and the card template. Each call adds a separate row under the parent,
    // so cases don't share cards.
    MediaCardList& NewList(std::string title)
    {
        engine::Node& row = parent->AddChild("row");
        auto& label = row.AddChild("title").AddComponent<engine::Text>();
        label.text = std::move(title);
        engine::Node& content = row.AddChild("content");
        auto& list = row.AddComponent<MediaCardList>();
        list.listTitle = label;
        list.content = content;
        list.cardTemplate = app.manager().access->mediaCardTemplate;
        return list;
    }

    // Takes catalogue records in order, skips episodes and wraps round at the end, so a large
    // count repeats entries. It needs at least one record that is not an episode, or the loop
    // would not end.
    static std::vector<DataSchemes::MediaData> Media(std::size_t count)
    {
        std::vector<DataSchemes::MediaData> media;
        for (std::size_t i = 0; media.size() < count; ++i) {
            const service::MediaRecord& record = Catalogue().media[i % Catalogue().media.size()];
            if (record.type != service::MediaType::Episode)
                media.push_back(Reference(record));
        }
        return media;
    }
};

TEST_F(MediaCardListTest, ARowShowsAtMostEightCardsInOrderAndKeepsEveryEntry)
{
    const struct {
        std::size_t entries;
        std::size_t cards;
    } cases[] { { 12, 8 }, { 8, 8 }, { 3, 3 }, { 0, 0 } };
    // The cases lie on both sides of the limit: 12 entries give 8 cards while getMediaData still
    // reports 12, and 0 entries give an empty row that still takes the new title.
    for (const auto& c : cases) {
        MediaCardList& list = NewList("Most seen");
        const auto media = Media(c.entries);
        list.Fill(media, "Recently added");
        ASSERT_EQ(list.content->childCount(), c.cards) << c.entries << " entries";
        for (std::size_t i = 0; i < c.cards; ++i)
            EXPECT_EQ(list.content->child(i).GetComponent<MediaCard>()->mediaData().guid, media[i].guid);
        EXPECT_EQ(list.getMediaData().size(), c.entries);
        EXPECT_EQ(list.listTitle->text, "Recently added");
    }
}

TEST_F(MediaCardListTest, ARowWhoseDesignSetNoCardIsAnError)
{
    MediaCardList& list = NewList("Most seen");
    // The list is filled with two entries so that a card is really needed when the template is
    // absent.
    list.cardTemplate = nullptr;
    EXPECT_THROW(list.Fill(Media(2), std::nullopt), std::logic_error);
}

TEST_F(MediaCardListTest, NoTitleKeepsTheOneThereIs)
{
    MediaCardList& list = NewList("Most seen");
    list.Fill(Media(2), std::nullopt);
    EXPECT_EQ(list.listTitle->text, "Most seen");
    list.SetTitle(std::nullopt);
    EXPECT_EQ(list.listTitle->text, "Most seen");
    list.SetTitle("Seen last");
    EXPECT_EQ(list.listTitle->text, "Seen last");
}

} // namespace
