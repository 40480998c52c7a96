/*
 * Tests the text search on a hand-built view, without the surrounding screen. A test scripts the
 * service's media list, types into the field or focuses it, and reads the cards back from the
 * results container. Typed queries merge their reply into the existing cards, while suggestions
 * for an empty field are held in a temporary container until their titles are known and can be
 * sorted. Both paths fill the same results, so several tests start one while the other is still
 * pending. The sort order itself has a test of its own at the level of plain strings.
 */
#include "AudioSearchFixture.h"

#include "app/TestApp.h"
#include "app/core/QuorinManagerAccess.h"
#include "app/search/MediaCard.h"
#include "app/search/TextSearch.h"
#include "app/search/TitleOrder.h"

#include "engine/Scenes.h"
#include "engine/Template.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using apptest::TestApp;
using quorin::MediaCard;
using quorin::TextSearch;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const service::Catalogue& Catalogue()
{
    // Handed on by reference, so the record pointers collected from it stay usable for the whole
    // test.
    return apptest::DemoCatalogue(0);
}

// Keeps the catalogue's order, so films[0] and films[1] are the same records in each test that
// asks for them.
std::vector<const service::MediaRecord*> All(service::MediaType type)
{
    std::vector<const service::MediaRecord*> found;
    for (const service::MediaRecord& media : Catalogue().media)
        if (media.type == type)
            found.push_back(&media);
    return found;
}

// A media list as the service sends it; `type` overrides the record's.
std::string ListJson(const std::vector<const service::MediaRecord*>& media, std::optional<int> type = {})
{
    // Once a record has been written the string is longer than the opening bracket, and a comma
    // goes in before the next; an empty list gives "[]". Titles are left out on purpose of the
    // format used here: each entry carries just a guid and a type, so a card has to get its name
    // by another request.
    std::string json = "[";
    for (const service::MediaRecord* record : media) {
        if (json.size() > 1)
            json += ",";
        json += R"({"guid":")" + record->guid + R"(","media_type":)"
            + std::to_string(type.value_or(static_cast<int>(record->type))) + "}";
    }
    return json + "]";
}

class TextSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first, because the card template used further down is taken from the running
        // app's manager.
        app.StartUp();
        engine::Node& parent = engine::Scenes::CreateKeptNode("textSearch");
        // The view as a design builds it: the component's hooks run once
        // every value is set.
        engine::Instantiate(
            [this](engine::Node& view) {
                // Fields are assigned inside the build callback, so the component finds all its
                // references in place when its hooks run; wiring them after Instantiate would be
                // too late for that.
                engine::Node& fieldNode = view.AddChild("field");
                field = &fieldNode.AddComponent<engine::InputField>();
                field->textComponent = fieldNode.AddChild("text").AddComponent<engine::Text>();
                engine::Node& scroll = view.AddChild("scroll");
                results = &scroll.AddChild("results");
                temporary = &view.AddChild("temporary");
                temporary->SetActive(false);
                noResults = &view.AddChild("noResults");
                noResults->SetActive(false);
                skeleton = &view.AddChild("skeleton");
                search = &view.AddComponent<TextSearch>();
                search->inputFiled = *field;
                search->resultsContainer = *results;
                search->temporaryContainer = *temporary;
                search->noResultsObject = *noResults;
                search->searchSkeleton = *skeleton;
                search->searchResultsScroll = scroll;
                search->cardTemplate = app.manager().access->mediaCardTemplate;
            },
            parent);
        // One frame passes before a test touches the view.
        app.RunFrames(1);
    }

    // Nodes waiting for destruction are still children of the container, so they are left out;
    // what remains is what a user would regard as the current results, in their order.
    std::vector<MediaCard*> Cards() const
    {
        std::vector<MediaCard*> cards;
        for (engine::Node* node : results->children())
            if (!node->destroyPending())
                cards.push_back(node->GetComponent<MediaCard>());
        return cards;
    }
    // A card without a guid yields an empty string instead of being skipped, so an unfilled card
    // shows up as a mismatch in the list comparison.
    std::vector<std::string> ShownGuids() const
    {
        std::vector<std::string> guids;
        for (MediaCard* card : Cards())
            guids.push_back(card->mediaData().guid.value_or(""));
        return guids;
    }
    // Gives null when no current card has the guid. The callers use the result at once, so they
    // first check the shown guids or know that the card was just added.
    MediaCard* CardOf(const service::MediaRecord& media) const
    {
        for (MediaCard* card : Cards())
            if (card->mediaData().guid == media.guid)
                return card;
        return nullptr;
    }
    // The field gets `text` as a keystroke would leave it, and the reply
    // to the query it starts is `reply`.
    void TypeWithReply(const std::string& text, const std::string& reply)
    {
        // Drops every scripted reply, not just the one for media lists. A test that also needs a
        // reply for suggestions or titles has to set it again after this call.
        app.service().ClearReplies();
        app.service().ReplyTo("/media", 200, reply);
        // Requests add up over a test, so the wait is for one more than before. The ASSERT below
        // leaves this helper alone, not the calling test.
        const int before = app.service().RequestsTo("/media?");
        field->SetText(text);
        ASSERT_TRUE(app.RunUntil([&] { return app.service().RequestsTo("/media?") > before; }, 1));
        // The request has been seen, but its reply still has to be handled; two frames let the
        // cards be merged before the caller looks.
        app.RunFrames(2);
    }

    TestApp app;
    engine::InputField* field { nullptr };
    engine::Node* results { nullptr };
    engine::Node* temporary { nullptr };
    engine::Node* noResults { nullptr };
    engine::Node* skeleton { nullptr };
    TextSearch* search { nullptr };
};

TEST_F(TextSearchTest, EachReplyIsMergedIntoTheCardsAndACardThatStaysIsTheSameNode)
{
    const auto films = All(service::MediaType::Film);
    const service::MediaRecord& a = *films[0];
    const service::MediaRecord& b = *films[1];
    const service::MediaRecord& c = *films[2];

    TypeWithReply("ma", ListJson({ &a, &b }));
    ASSERT_THAT(ShownGuids(), ElementsAre(a.guid, b.guid));
    // Handles are used since they can tell whether a node still exists, which a raw pointer to a
    // destroyed node cannot.
    const engine::Handle<engine::Node> cardA = CardOf(a)->node();
    const engine::Handle<engine::Node> cardB = CardOf(b)->node();

    // The list goes from A, B to B, C: A is dropped, C is added, and B must remain the very same
    // node so that its loaded content is not thrown away.
    TypeWithReply("mar", ListJson({ &b, &c }));
    EXPECT_THAT(ShownGuids(), ElementsAre(b.guid, c.guid));
    // A is already missing from the shown guids, but its node goes when the frame is run, and the
    // handle reports it dead from then on.
    app.RunFrames(1);
    EXPECT_FALSE(cardA.alive());
    ASSERT_TRUE(cardB.alive());
    EXPECT_EQ(&CardOf(b)->node(), &cardB.get()) << "B's card was not rebuilt";
    for (MediaCard* card : Cards())
        EXPECT_FALSE(card->openTimeline) << "a text result opens its catalogue";
    EXPECT_FALSE(noResults->activeSelf());
}

TEST_F(TextSearchTest, AMediaListedAgainUnderAnotherKindKeepsItsCard)
{
    const auto films = All(service::MediaType::Film);
    TypeWithReply("ci", ListJson({ films[0] }));
    const engine::Handle<engine::Node> card = CardOf(*films[0])->node();

    // Same guid, now listed as a series. Cards are matched by guid alone, so the change of kind
    // must not replace the node.
    TypeWithReply("ciu", ListJson({ films[0] }, static_cast<int>(service::MediaType::Series)));
    app.RunFrames(1);
    ASSERT_TRUE(card.alive());
    EXPECT_THAT(ShownGuids(), ElementsAre(films[0]->guid));
}

TEST_F(TextSearchTest, EpisodesAreNeverShownAndAReplyOfOnlyEpisodesShowsTheEmptyMessage)
{
    const auto episodes = All(service::MediaType::Episode);
    const auto films = All(service::MediaType::Film);
    ASSERT_GE(episodes.size(), 2u);

    // Episodes stand on both sides of the film, so filtering has to work at the start and at the
    // end of a list, and one remaining film is enough to keep the empty message away.
    TypeWithReply("la", ListJson({ episodes[0], films[0], episodes[1] }));
    EXPECT_THAT(ShownGuids(), ElementsAre(films[0]->guid));
    EXPECT_FALSE(noResults->activeSelf());

    TypeWithReply("la b", ListJson({ episodes[0], episodes[1] }));
    app.RunFrames(1);
    EXPECT_TRUE(ShownGuids().empty());
    EXPECT_TRUE(noResults->activeSelf());

    // A film listed as an episode is an episode here too, and goes.
    TypeWithReply("la", ListJson({ films[0] }));
    // The kind given in the reply decides, not the one the card was created with: the film shown
    // by the query before must disappear.
    TypeWithReply("la c", ListJson({ films[0] }, static_cast<int>(service::MediaType::Episode)));
    app.RunFrames(1);
    EXPECT_TRUE(ShownGuids().empty());
}

TEST_F(TextSearchTest, AnEmptyFieldShowsTheMostSeenInTheOrderOfTheirTitles)
{
    const auto films = All(service::MediaType::Film);
    const auto series = All(service::MediaType::Series);
    std::vector<const service::MediaRecord*> mostSeen { films.begin(), films.end() };
    mostSeen.insert(mostSeen.end(), series.begin(), series.end());
    // The service's order is the reverse of the titles'.
    std::sort(mostSeen.begin(), mostSeen.end(),
        [](const auto* x, const auto* y) { return quorin::TitleOrder::Less(y->title, x->title); });
    app.service().ReplyTo("/findByMostViewed", 200, ListJson(mostSeen));

    search->OnInputfieldFocus();
    ASSERT_TRUE(app.RunUntil([&] { return Cards().size() == mostSeen.size(); }, 3));
    app.RunFrames(1);

    std::vector<std::string> expected;
    // Reading the reversed list backwards gives the ascending order that the cards should have.
    for (auto it = mostSeen.rbegin(); it != mostSeen.rend(); ++it)
        expected.push_back((*it)->guid);
    EXPECT_THAT(ShownGuids(), ElementsAreArray(expected));
    // The holding container may still list cards, provided that all of them are about to be
    // destroyed; a live one here would be a suggestion that never reached the results.
    EXPECT_TRUE(temporary->children().empty() || std::all_of(temporary->children().begin(),
                                                      temporary->children().end(),
                                                      [](engine::Node* n) { return n->destroyPending(); }));
    // The next check reads the names as displayed, so it waits until each card has one.
    ASSERT_TRUE(app.RunUntil([&] {
        const auto cards = Cards();
        return std::all_of(cards.begin(), cards.end(), [](MediaCard* m) { return !m->mediaName->text.empty(); });
    },
        2));
    std::vector<std::string> titles;
    for (MediaCard* card : Cards()) {
        titles.push_back(card->mediaName->text);
        EXPECT_FALSE(card->openTimeline);
    }
    EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end(), quorin::TitleOrder::Less));
    EXPECT_FALSE(skeleton->activeSelf());
}

TEST_F(TextSearchTest, EmptyingTheFieldTakesTheResultsAwayAndBringsTheSuggestionsBack)
{
    const auto films = All(service::MediaType::Film);
    TypeWithReply("noche", ListJson({ films[0], films[1] }));
    ASSERT_EQ(Cards().size(), 2u);
    // An empty reply first raises the empty message, so that clearing the field has something to
    // hide.
    TypeWithReply("nochex", "[]");
    ASSERT_TRUE(noResults->activeSelf());

    // Set after the last TypeWithReply, which would have removed it.
    app.service().ReplyTo("/findByMostViewed", 200, ListJson({ films[2] }));
    field->SetText("");
    // No frame has run since the field was emptied, so the message must be hidden during SetText
    // itself, before any suggestion arrives.
    EXPECT_FALSE(noResults->activeSelf());
    ASSERT_TRUE(app.RunUntil([&] { return ShownGuids() == std::vector { films[2]->guid }; }, 3));
}

TEST_F(TextSearchTest, TheSkeletonShowsWhenNoSuggestionHasArrivedAfterAMoment)
{
    app.service().ReplyTo("/findByMostViewed", 503, "Service Unavailable");
    search->OnInputfieldFocus();
    // Stops 0.1 s short of the delay; the 0.2 s that follow end 0.1 s beyond it, which pins the
    // moment from both sides.
    app.Run(TextSearch::skeletonDelaySeconds - 0.1);
    EXPECT_FALSE(skeleton->activeSelf());
    app.Run(0.2);
    EXPECT_TRUE(skeleton->activeSelf());
    EXPECT_TRUE(Cards().empty()) << "a failed request changes no card";
}

TEST(TitleOrder, CaseAndAccentsCountOnlyBetweenOtherwiseEqualTitles)
{
    std::vector<std::string> titles { "Zeta", "élite", "Mu", "Ámbar", "alfa", "Años de azúcar", "anillo",
        "El último verano", "El cartero de Sóller", "Élite" };
    // "Ámbar" belongs between "alfa" and "anillo", where sorting by bytes would put it after
    // "Zeta". The two spellings of "élite" are equal apart from case, and just there the capital
    // goes first.
    std::sort(titles.begin(), titles.end(), quorin::TitleOrder::Less);
    EXPECT_THAT(titles,
        ElementsAre("alfa", "Ámbar", "anillo", "Años de azúcar", "El cartero de Sóller", "El último verano", "Élite",
            "élite", "Mu", "Zeta"));
}

} // namespace

namespace {

TEST_F(TextSearchTest, TextTypedWhileTheSuggestionsLoadGetsNoSkeletonOverItsCards)
{
    const auto films = All(service::MediaType::Film);
    app.service().ReplyTo("/findByMostViewed", 503, "Service Unavailable");
    // Focus starts the wait for the skeleton, and the typed query replaces the suggestions before
    // it is over. Running for the full delay after that makes sure the moment has passed.
    search->OnInputfieldFocus();
    TypeWithReply("verano", ListJson({ films[0] }));
    ASSERT_EQ(Cards().size(), 1u);
    app.Run(TextSearch::skeletonDelaySeconds + 0.1);
    EXPECT_FALSE(skeleton->activeSelf());
}

} // namespace

namespace {

TEST_F(TextSearchTest, TextTypedWhileSuggestionsWaitForTitlesShowsItsOwnCards)
{
    const auto films = All(service::MediaType::Film);
    app.service().ReplyTo("/findByMostViewed", 200, ListJson({ films[0], films[1] }));
    // One suggestion's title never comes, so the suggestions wait unsorted.
    app.service().ReplyTo("/films/" + films[1]->guid, 503, "Service Unavailable");
    search->OnInputfieldFocus();
    // Both suggestions are sitting in the holding container. Half a second later the results must
    // still be empty, because one of the titles needed for sorting has failed.
    ASSERT_TRUE(app.RunUntil([&] { return temporary->childCount() == 2; }, 2));
    app.Run(0.5);
    ASSERT_TRUE(Cards().empty());

    // films[1] is in both lists, so this also checks that it is shown once, as the typed result,
    // and that no waiting copy stays behind in the holding container.
    TypeWithReply("ciudad", ListJson({ films[1] }));
    EXPECT_THAT(ShownGuids(), ElementsAre(films[1]->guid));
    app.RunFrames(1);
    EXPECT_TRUE(temporary->children().empty());
}

} // namespace
