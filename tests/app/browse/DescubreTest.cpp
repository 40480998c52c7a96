/*
 * Runs the app against its test service and checks what the Descubre screen shows while its
 * sections load, once they have loaded, and when one request fails. The fixture's tests start the
 * app through Open, run it on until a condition holds, and then look up nodes by path. Canned
 * replies have to be registered before the app starts, because the screen asks for its sections as
 * it opens. The product row test builds a separate app for each case instead of using the fixture.
 */
#include "app/TestApp.h"

#include "app/search/AudioSearchFixture.h"
#include "app/browse/DescubreAccess.h"
#include "app/records/MediaType.h"

#include "engine/Scenes.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

using apptest::TestApp;
using quorin::DescubreAccess;

namespace {

// Takes the first match in catalogue order. The pointer leads into the catalogue's own storage,
// and null means that no record has the type, so check it before use.
const service::MediaRecord* First(service::MediaType type)
{
    for (const service::MediaRecord& media : apptest::DemoCatalogue(0).media)
        if (media.type == type)
            return &media;
    return nullptr;
}

constexpr const char* recent = "Descubre/scrollList/content/section_recent";
constexpr const char* lastSeen = "Descubre/scrollList/content/section_last_seen";
constexpr const char* mostSeen = "Descubre/scrollList/content/section_most_seen";

class Discover : public ::testing::Test {
protected:
    // The preference has to be set before StartUp for the app to land on Descubre. A failed ASSERT
    // leaves only this method, and the calling test carries on.
    void Open()
    {
        app.preferences().SetInt("TutorialSeen", 1);
        app.StartUp();
        ASSERT_EQ(app.currentScreen(), "Descubre");
    }
    // Dereferences the lookup unchecked, so call it only once Open has reached the screen.
    DescubreAccess& screen() { return *engine::FindObjectOfType<DescubreAccess>(); }
    // A section whose request failed counts as done too; the test with the 500 reply relies on
    // that.
    bool Loaded() { return screen().sectionsDone() == DescubreAccess::sectionCount; }
    int CardsIn(const std::string& row)
    {
        // The -1 tells a missing row from a row without cards; both fail a check for more than 0.
        engine::Node* content = app.Find(row + "/cards/content");
        return content ? static_cast<int>(content->childCount()) : -1;
    }

    TestApp app;
};

TEST_F(Discover, ANewUserSeesTheRecentAndMostSeenSectionsWithoutAnEmptyHistory)
{
    Open();
    // Skeletons stand in while the first answers are on their way.
    EXPECT_TRUE(app.IsShown(std::string(recent) + "/skeleton"));
    ASSERT_TRUE(app.RunUntil([this] { return Loaded(); }, 5));
    // Loaded() looks at the section count and not at nodes, so the rows get half a second more
    // before they are checked.
    app.Run(0.5);

    for (const char* section : { recent, mostSeen }) {
        SCOPED_TRACE(section);
        EXPECT_TRUE(app.IsShown(std::string(section) + "/body"));
        EXPECT_FALSE(app.IsShown(std::string(section) + "/skeleton"));
        const int cards = CardsIn(std::string(section) + "/body/media");
        EXPECT_GT(cards, 0);
        EXPECT_LE(cards, 8);
        EXPECT_GT(CardsIn(std::string(section) + "/body/products"), 0);
    }
    // Nothing watched yet: the history section is left out, not a blank row.
    EXPECT_FALSE(app.IsShown(std::string(lastSeen) + "/body"));
    EXPECT_FALSE(app.IsShown(std::string(lastSeen) + "/skeleton"));
    EXPECT_EQ(app.TextOf(std::string(recent) + "/body/media/heading/title"), "Recently added");
    EXPECT_EQ(app.TextOf(std::string(mostSeen) + "/body/media/heading/title"), "Most seen");
}

TEST_F(Discover, ASectionThatFailsIsSkippedAndTheOthersStillShow)
{
    // Registered before Open, so that the screen's first request already meets the 500.
    app.service().ReplyTo("media/findByMostRecentlyAdded", 500, "Internal error");
    Open();
    ASSERT_TRUE(app.RunUntil([this] { return Loaded(); }, 5));

    EXPECT_FALSE(app.IsShown(std::string(recent) + "/body"));
    EXPECT_FALSE(app.IsShown(std::string(recent) + "/skeleton"));
    EXPECT_TRUE(app.IsShown(std::string(mostSeen) + "/body"));
    EXPECT_GT(CardsIn(std::string(mostSeen) + "/body/media"), 0);
}

// A series is asked for the products of all its episodes, a film or an
// episode for its own.
TEST(DiscoverRows, TheProductRowFollowsTheKindOfTheSectionsFirstMedia)
{
    // The type picks a record from the catalogue, while the code is the number written as
    // media_type in the canned reply.
    struct Case {
        service::MediaType type;
        int code;
        const char* productsPath;
    };
    for (const Case& c : { Case { service::MediaType::Series, -1, "media/tv_series/{}/products/findByMostViewed" },
             Case { service::MediaType::Film, 0, "media/{}/products/findByMostViewed" } }) {
        SCOPED_TRACE(c.code);
        TestApp run;
        const service::MediaRecord* media = First(c.type);
        ASSERT_NE(media, nullptr);
        // The reply holds one medium with just its guid and media_type, for a film a media_type of
        // 0. It carries no title, so the heading checked at the end has to get it from elsewhere.
        run.service().ReplyTo("media/findByMostRecentlyAdded", 200,
            R"([{"guid":")" + media->guid + R"(","media_type":)" + std::to_string(c.code) + "}]");
        run.preferences().SetInt("TutorialSeen", 1);
        run.StartUp();
        auto* screen = engine::FindObjectOfType<DescubreAccess>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(run.RunUntil([screen] { return screen->sectionsDone() == DescubreAccess::sectionCount; }, 5));

        std::string path = c.productsPath;
        path.replace(path.find("{}"), 2, media->guid);
        EXPECT_EQ(run.service().RequestsTo(path), 1);
        const auto& data = screen->sectionData(DescubreAccess::SectionKind::AddedRecently);
        EXPECT_FALSE(data.products.empty());
        // The row is titled with the media it belongs to.
        run.Run(0.5);
        EXPECT_EQ(run.TextOf(std::string(recent) + "/body/products/heading/title"), media->title);
    }
}

TEST_F(Discover, TheFirstRowShowsWithinASecondOfTheSession)
{
    Open();
    // Read after Open returns, so start-up does not count towards the second.
    const double opened = app.engine().time().unscaledTime();
    ASSERT_TRUE(app.RunUntil([this] { return app.IsShown(std::string(recent) + "/body"); }, 1.0));
    EXPECT_LT(app.engine().time().unscaledTime() - opened, 1.0);
}

} // namespace
