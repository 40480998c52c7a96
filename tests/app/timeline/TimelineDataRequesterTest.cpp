/*
 * Runs TimelineDataRequester against scripted pages and checks both the items a fetch returns and
 * what it leaves on the list and in the shared timeline fields. Each test gives the requester a
 * page source, then calls Fetch, which spawns the coroutine and runs the app until its result
 * arrives. A test that calls SetTime first gets the whole timeline from one fetch; the others get
 * one page per fetch. The page sources note the page numbers they are asked for, so the tests can
 * also tell when the requester stops asking.
 */
#include "TimelineFixture.h"

#include "app/timeline/TimelineDataRequester.h"
#include "app/timeline/TimelineHost.h"

#include "engine/Spawn.h"

#include <optional>

namespace {

using quorin::ProductTimelineModel;
using quorin::TimelineDataRequester;
namespace DataSchemes = quorin::DataSchemes;

// A media's timeline as the service pages it: entries every 15 s.
struct FakePages {
    std::vector<int> pageSizes;
    float firstTime { 0 };
    float step { 15 };
    std::vector<int> asked;

    // The returned function keeps a pointer to this object and writes to `asked`, so the FakePages
    // must outlive the requester's fetches; the tests declare it before the requester for that
    // reason.
    TimelineDataRequester::PageSource source()
    {
        return [this](std::string, int page, int) -> engine::Task<TimelineDataRequester::Page> {
            asked.push_back(page);
            std::vector<DataSchemes::ProductTimelineData> entries;
            // Entries are numbered across pages, so `before` adds up the sizes of the pages ahead
            // of this one. With sizes 10, 10 and 3, page 2 has 20 before it and starts with p20 at
            // 300 s.
            int before = 0;
            for (int p = 0; p < page && p < static_cast<int>(pageSizes.size()); ++p)
                before += pageSizes[static_cast<std::size_t>(p)];
            // A page past the end of the script is empty, as it would be past the end of a real
            // timeline, instead of an index out of range.
            const int count = page < static_cast<int>(pageSizes.size()) ? pageSizes[static_cast<std::size_t>(page)] : 0;
            for (int i = 0; i < count; ++i) {
                DataSchemes::ProductTimelineData entry;
                entry.product_guid = "p" + std::to_string(before + i);
                entry.time = firstTime + step * static_cast<float>(before + i);
                entries.push_back(entry);
            }
            co_return entries;
        };
    }
};

class TimelineDataRequesterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.StartUp();
        engine::Node& node = engine::Scenes::CreateKeptNode("timelineList");
        node.SetActive(false);
        list = &node.AddComponent<quorin::IncrementalTimeline>();
        // The fetch is handed this list directly, with no screen around it, so the test supplies
        // the data holder. The duration below is the time the end marker will carry.
        list->Data = std::make_unique<engine::ListData<ProductTimelineModel>>(*list);
        list->duration_value = 4000;
        timeline().timelineByTime = false;
    }

    quorin::TimelineFields& timeline() { return quorin::TimelineHost::Current().timeline(); }

    // The two optionals mean different things: the outer one is empty when the coroutine did not
    // finish in time, the inner one when it finished without a timeline. Tests that expect items
    // therefore check both.
    std::optional<std::optional<TimelineDataRequester::Items>> Fetch(TimelineDataRequester& requester)
    {
        std::optional<std::optional<TimelineDataRequester::Items>> result;
        // The lambda captures nothing, because the closure is a temporary that is gone while its
        // coroutine may still be suspended. What it needs comes in as parameters, which live in
        // the coroutine's frame.
        engine::Spawn([](TimelineDataRequester& r, engine::Handle<quorin::IncrementalTimeline> l,
                          std::optional<std::optional<TimelineDataRequester::Items>>& out) -> engine::Task<void> {
            auto fetch = r.GetProductTimelineModelsFromServer("media", 10, l);
            out = co_await std::move(fetch);
        }(requester, *list, result));
        app.RunUntil([&result] { return result.has_value(); }, 2);
        return result;
    }

    apptest::TestApp app;
    quorin::IncrementalTimeline* list { nullptr };
};

TEST_F(TimelineDataRequesterTest, ByTimeItLoadsEveryPageAndFindsTheItemPlayingThen)
{
    FakePages pages { { 10, 10, 3 } };
    TimelineDataRequester requester;
    requester.pageSource = pages.source();
    timeline().SetTime(125);
    // Counted before the fetch, so that waits the started app already has do not count against it.
    const std::size_t waitingBefore = app.engine().scheduler().pendingCount();

    const auto result = Fetch(requester);
    ASSERT_TRUE(result && *result);
    // The list holds none of the items yet (they are the result): placing
    // the current one on the way leaves nothing waiting for them, which
    // would poll every frame, one wait per item walked.
    EXPECT_EQ(app.engine().scheduler().pendingCount(), waitingBefore);
    EXPECT_EQ(pages.asked, (std::vector<int> { 0, 1, 2 }));
    const auto& items = **result;
    // The 23 entries and the end marker. Page 2 has 3 entries where 10 were asked for, which is
    // how the requester knows not to ask for page 3.
    ASSERT_EQ(items.size(), 24u);
    // The entry at 120 s: the last not after 125.
    EXPECT_EQ(requester.targetIndexByTime, 8);
    EXPECT_EQ(list->currentIndex, 8);
    EXPECT_TRUE(requester.scrollTo);
    EXPECT_TRUE(items.back().isLast);
    EXPECT_EQ(items.back().time, 4000);
    // The fetch uses up the request to open by time, so a later fetch does not place the list
    // again.
    EXPECT_FALSE(timeline().timelineByTime);
    EXPECT_TRUE(list->loadedAll());
}

TEST_F(TimelineDataRequesterTest, ByTimeBeforeTheFirstItemKeepsTheFirstAsTarget)
{
    // The second value is firstTime, so the entries are at 10, 25 and 40 s and none is at or
    // before the time 0 set below.
    FakePages pages { { 3 }, 10 };
    TimelineDataRequester requester;
    requester.pageSource = pages.source();
    timeline().SetTime(0);
    const auto result = Fetch(requester);
    ASSERT_TRUE(result && *result);
    EXPECT_EQ(requester.targetIndexByTime, 0);
    EXPECT_FALSE(timeline().timelineByTime);
}

TEST_F(TimelineDataRequesterTest, PageByPageTheEndMarkerFollowsTheFirstShortPage)
{
    // `itemsPerFetch` counts the end marker, which arrives with the first page shorter than the
    // ten asked for: 10 and then 4 entries give fetches of 10 and 5 items.
    struct Case {
        std::vector<int> pages;
        std::vector<std::size_t> itemsPerFetch;
    };
    const std::vector<Case> cases {
        { { 10, 0 }, { 10, 1 } }, // a full page, then an empty one: only the marker
        { { 10, 4 }, { 10, 5 } },
        { { 7 }, { 8 } },
    };
    for (const Case& c : cases) {
        FakePages pages { c.pages };
        // One requester serves all the fetches of a case, since it has to remember which page
        // comes next.
        TimelineDataRequester requester;
        requester.pageSource = pages.source();
        for (std::size_t fetch = 0; fetch < c.itemsPerFetch.size(); ++fetch) {
            const auto result = Fetch(requester);
            ASSERT_TRUE(result && *result);
            EXPECT_EQ((*result)->size(), c.itemsPerFetch[fetch]);
            EXPECT_EQ((*result)->back().isLast, fetch + 1 == c.itemsPerFetch.size());
        }
        EXPECT_EQ(pages.asked.size(), c.itemsPerFetch.size());
    }
}

TEST_F(TimelineDataRequesterTest, AnEmptyFirstPageMeansNoTimeline)
{
    FakePages pages { { 0 } };
    TimelineDataRequester requester;
    requester.pageSource = pages.source();
    const auto result = Fetch(requester);
    // Only the outer optional is set here. An empty page after a full one gives the marker alone,
    // but an empty first page gives no items at all.
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_TRUE(app.log().Contains(engine::LogLevel::Info, "returned null"));
}

// Ten entries a page on two pages and a short third; the second entry has
// no product.
TimelineDataRequester::PageSource PagesWithAHole(std::vector<int>& asked)
{
    return [&asked](std::string, int page, int) -> engine::Task<TimelineDataRequester::Page> {
        asked.push_back(page);
        const int count = page < 2 ? 10 : page == 2 ? 3 : 0;
        // The entries start out without a product, and the one at index 1 is left that way.
        std::vector<DataSchemes::ProductTimelineData> entries(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const int index = page * 10 + i;
            entries[static_cast<std::size_t>(i)].time = 10.0f * static_cast<float>(index);
            if (index != 1)
                entries[static_cast<std::size_t>(i)].product_guid = "p" + std::to_string(index);
        }
        co_return entries;
    };
}

// Whether a page is short must be judged before entries are dropped. Page 0 brings ten entries but
// only nine items, and counting the items would end the timeline there.
TEST_F(TimelineDataRequesterTest, AnEntryWithoutAProductIsDroppedAndNeitherEndsTheTimelineNorShiftsTheTarget)
{
    std::vector<int> asked;
    TimelineDataRequester requester;
    requester.pageSource = PagesWithAHole(asked);
    timeline().SetTime(25);
    const auto byTime = Fetch(requester);
    ASSERT_TRUE(byTime && *byTime);
    EXPECT_EQ(asked, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ((*byTime)->size(), 23u); // 22 products and the marker
    // The target is a place in the list: 20 s is its second item.
    EXPECT_EQ(requester.targetIndexByTime, 1);
    EXPECT_EQ((**byTime)[1].time, 20);

    // A new requester starts again from page 0, and as the fetch above has switched timelineByTime
    // off, this one goes page by page.
    asked.clear();
    TimelineDataRequester paged;
    paged.pageSource = PagesWithAHole(asked);
    const auto first = Fetch(paged);
    ASSERT_TRUE(first && *first);
    EXPECT_EQ((*first)->size(), 9u);
    EXPECT_FALSE((*first)->back().isLast);
}

} // namespace
