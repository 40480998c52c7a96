/*
 * Opens the timeline screen on the in-process service and follows its clock, list and label as
 * time passes, as the user drags and as pages load. Most tests go through the fixture's Open,
 * which returns 0.2 s after the list is complete, and their sums allow for that time. The paging
 * tests write a longer timeline into the service's database first and count the requests it takes.
 * The last two cover opening without a time and a media that has no products.
 */
#include "LongTimeline.h"
#include "TimelineFixture.h"

#include "app/browse/ProductCard.h"
#include "app/core/contexts/NoProductsPage.h"
#include "app/core/contexts/ProductPage.h"
#include "app/timeline/TimelineProgress.h"

#include <cmath>

namespace {

using apptest::TimelineScreenTest;

// Products more than `gap` seconds apart, so a count between them is clear.
std::size_t GapAfter(const std::vector<double>& times, double gap, std::size_t from = 0)
{
    // Returns the index of the product before the gap: for times 0, 3 and 12 and a gap of 6 it is
    // 1. Writing the bound as `i + 1` also lets an empty list fall through to the exception.
    for (std::size_t i = from; i + 1 < times.size(); ++i)
        if (times[i + 1] - times[i] >= gap)
            return i;
    throw std::logic_error("no gap that wide in the demo timeline");
}

// With products at 100 and 106 s it opens at 102.4 and stands at 102.6 once Open returns. The runs
// below then take it to 105.9, to 106.1 and to 107.1, which is where the 1.1 in the last label
// comes from.
TEST_F(TimelineScreenTest, OpenedByTimeItShowsThatTimeCountsUpAndAdvancesAtTheNextProduct)
{
    const std::size_t k = GapAfter(demo.times, 6);
    const double opened = demo.times[k] + 2.4;
    Open(static_cast<float>(opened));

    EXPECT_EQ(list()->Data->Count(), static_cast<int>(demo.times.size()) + 1);
    EXPECT_TRUE((*list()->Data)[list()->Data->Count() - 1].isLast);
    EXPECT_EQ(list()->currentIndex, static_cast<int>(k));
    EXPECT_TRUE(clock().automaticMovement);
    EXPECT_EQ(label(), Hours(opened + 0.2));

    std::vector<std::string> products;
    // The event is static and the callback writes to a local vector, so the subscription has to be
    // removed before the test returns.
    const engine::Subscription seen = quorin::TimelineProgress::onProduct().Add(
        [&products](std::string product, float) { products.push_back(std::move(product)); });
    // Just before the next product nothing moves; at it, the list does.
    app.Run(demo.times[k + 1] - opened - 0.2 - 0.1);
    EXPECT_EQ(list()->currentIndex, static_cast<int>(k));
    app.Run(0.2);
    EXPECT_EQ(list()->currentIndex, static_cast<int>(k + 1));
    EXPECT_EQ(products.size(), 1u);
    EXPECT_TRUE(list()->isSmoothScrolling());
    // From there the count runs from the product's own time.
    app.Run(1);
    EXPECT_EQ(label(), Hours(demo.times[k + 1] + 1.1));
    quorin::TimelineProgress::onProduct().Remove(seen);
}

TEST_F(TimelineScreenTest, AfterTheLastProductTheEndMarkerComesTwoSecondsLaterAndTheCountStopsAtTheEnd)
{
    const double last = demo.times.back();
    const double before = demo.times[demo.times.size() - 2];
    // Opening halfway needs a gap wide enough that the 0.2 s Open runs does not already reach the
    // last product: half of 0.5 s is 0.25 s.
    ASSERT_GT(last - before, 0.5);
    Open(static_cast<float>(before + (last - before) / 2));
    const int marker = list()->Data->Count() - 1;
    ASSERT_TRUE(app.RunUntil([&] { return list()->currentIndex == marker - 1; }, last - before));

    // The two runs stop 0.2 s short of the delay and then 0.1 s past it, so a marker that comes
    // early fails as well as one that comes late.
    app.Run(quorin::TimelineTime::endMarkerDelay - 0.2);
    EXPECT_EQ(list()->currentIndex, marker - 1);
    app.Run(0.3);
    EXPECT_EQ(list()->currentIndex, marker);
    EXPECT_TRUE(clock().current && clock().current->isLast);

    // Whatever follows, the count never passes the media's duration.
    clock().elapsed_time_in_seconds = static_cast<float>(demo.film.duration) - clock().currentTime - 0.5f;
    // The line above puts the count half a second before the end, so without a stop these two
    // seconds would carry it 1.5 s past the duration.
    app.Run(2);
    EXPECT_LE(clock().shownTime(), static_cast<float>(demo.film.duration) + 0.1f);
}

TEST_F(TimelineScreenTest, ADragMovesByHandShowsTheTopCardsTimeAndTheHintOncePerEntry)
{
    const std::size_t k = GapAfter(demo.times, 2);
    Open(static_cast<float>(demo.times[k] + 1));
    // Taken while the clock still moves by itself, to compare with the colour by hand and again
    // after the return to automatic movement.
    const engine::Color automatic = clock().time_backgorund->color;
    // The loading cover goes after its first two seconds.
    app.Run(2);

    app.Drag("Timeline/timeline/products/list", 0, -300, 0.3);
    app.Run(1.5);
    EXPECT_TRUE(clock().manualMovement);
    EXPECT_NE(clock().time_backgorund->color, automatic);
    EXPECT_TRUE(app.IsShown("Timeline/timeline/products/sync_group/resync_button"));
    EXPECT_TRUE(app.IsShown("Timeline/timeline/products/sync_group/sync_dialog"));
    // By hand the label is the time of the top-most whole card, not a count.
    const quorin::TimelineProductViewsHolder* top = list()->CenteredItem();
    ASSERT_NE(top, nullptr);
    const std::string shown = label();
    EXPECT_EQ(shown, Hours((*list()->Data)[top->itemIndex].time));
    // A clock that was still counting would change the label within this second.
    app.Run(1);
    EXPECT_EQ(label(), shown);

    // Once the hint has run out, the second drag must not bring it back, although the screen is
    // still moved by hand.
    app.Run(quorin::TimelineTime::hintSeconds);
    EXPECT_FALSE(app.IsShown("Timeline/timeline/products/sync_group/sync_dialog"));
    app.Drag("Timeline/timeline/products/list", 0, 200, 0.3);
    app.Run(0.5);
    EXPECT_FALSE(app.IsShown("Timeline/timeline/products/sync_group/sync_dialog"));

    // A set time brings automatic movement back.
    clock().SetTimeInmediatly(static_cast<float>(demo.times[k]));
    app.Run(0.8);
    EXPECT_FALSE(clock().manualMovement);
    EXPECT_TRUE(clock().automaticMovement);
    EXPECT_EQ(clock().time_backgorund->color, automatic);
    EXPECT_EQ(list()->currentIndex, static_cast<int>(k));
}

class TimelinePagingTest : public TimelineScreenTest {
protected:
    // Not a multiple of the page size, so the last page is short: 100, 100 and 50 entries take 250
    // / 100 + 1 = 3 requests.
    static constexpr int products = 250;

    // Opened at `time` (page by page at 0) on a film whose timeline spans
    // several pages, the timeline asks for each page once the one before is
    // in, until a short one: never two at once.
    void ExpectPagesOneAtATime(float time)
    {
        // The timeline has to be in the database before the screen opens and asks for it. It
        // belongs to the film returned here, which need not be the fixture's demo film, so Open is
        // not used.
        const service::MediaRecord film
            = apptest::AddLongTimeline(app.dataDirectory() / "service" / "service.db", products);
        const int pageSize = 100;
        app.service().WatchInFlight("/media/" + film.guid + "/ptl");
        context().genericMediaData = apptest::FilmOf(film);
        if (time > 0)
            context().SetTime(time);
        else
            context().timelineByTime = false;
        app.manager().ChangeContext("Timeline");
        ASSERT_TRUE(
            app.RunUntil([this] { return list() && list()->loadedAll() && !list()->fetching(); }, 10));
        // The request count below relies on this page size, so a change of it shows here first.
        EXPECT_EQ(list()->Params.preFetchedItemsCount, pageSize);
        EXPECT_EQ(list()->Data->Count(), products + 1);
        EXPECT_EQ(app.service().RequestsTo("/media/" + film.guid + "/ptl"), products / pageSize + 1);
        EXPECT_EQ(app.service().MostInFlight(), 1);
        EXPECT_EQ(app.service().InFlight(), 0);
    }
};

TEST_F(TimelinePagingTest, ByTimeOneRequestAtATime)
{
    ExpectPagesOneAtATime(1000);
}

TEST_F(TimelinePagingTest, PageByPageOneRequestAtATime)
{
    ExpectPagesOneAtATime(0);
}

TEST_F(TimelineScreenTest, OpenedWithoutATimeItStartsByHandAtTheTop)
{
    Open(0);
    EXPECT_TRUE(clock().manualMovement);
    EXPECT_EQ(list()->currentIndex, 0);
}

TEST_F(TimelineScreenTest, AMediaWithoutATimelineOpensTheNoProductsPage)
{
    // The empty reply must be in place before the screen opens. Open would not do here, as it
    // waits for a loaded list that never comes.
    app.service().ReplyTo("/ptl", 200, "[]");
    context().genericMediaData = apptest::FilmOf(demo.film);
    context().timelineByTime = false;
    app.manager().ChangeContext("Timeline");
    ASSERT_TRUE(app.RunUntil([this] { return app.currentScreen() == "NoProductsPage"; }, 5));
    const auto& page = app.manager().contexts_controller->GetContext<quorin::NoProductsPage>("NoProductsPage");
    EXPECT_EQ(page.title, demo.film.title);
}

} // namespace
