#include "app/timeline/TimelineDataRequester.h"

#include "app/api/NetworkController.h"
#include "app/browse/BrowseHost.h"
#include "app/timeline/IncrementalTimeline.h"
#include "app/timeline/TimelineFields.h"
#include "app/timeline/TimelineHost.h"

#include "engine/Log.h"

#include <limits>

namespace quorin {

TimelineDataRequester::TimelineDataRequester()
    : pageSource([](std::string media_guid, int pageNumber, int productsByPage) {
        // 0 asks for every product, not only the featured ones.
        return BrowseHost::Current().network().GetProductsInTimeline(
            std::move(media_guid), pageNumber, productsByPage, 0);
    })
{
}

engine::Task<TimelineDataRequester::Page> TimelineDataRequester::FetchPage(
    const std::string& media_guid, int pageNumber, int productsByPage)
{
    auto request = pageSource(media_guid, pageNumber, productsByPage);
    co_return co_await std::move(request);
}

ProductTimelineModel TimelineDataRequester::MakeItem(const DataSchemes::ProductTimelineData& entry, int index)
{
    ProductTimelineModel item;
    item.idx = index;
    item.product_guid = entry.product_guid.value_or("");
    item.time = entry.time;
    item.similarity = entry.similarity;
    return item;
}

ProductTimelineModel TimelineDataRequester::EndMarker(const IncrementalTimeline& scroll)
{
    ProductTimelineModel marker;
    marker.isLast = true;
    marker.time = static_cast<float>(scroll.duration_value);
    return marker;
}

engine::Task<std::optional<TimelineDataRequester::Items>> TimelineDataRequester::GetProductTimelineModelsFromServer(
    std::string media_guid, int productsByPage, engine::Handle<IncrementalTimeline> scroll)
{
    TimelineFields& timeline = TimelineHost::Current().timeline();
    if (timeline.timelineByTime) {
        auto all = SearchSpecificTime(std::move(media_guid), productsByPage, scroll);
        co_return co_await std::move(all);
    }
    const int requested = page;
    page = requested + 1;
    auto fetch = FetchPage(media_guid, requested, productsByPage);
    const Page entries = co_await std::move(fetch);
    if ((!entries || entries->empty()) && page == 1) {
        engine::LogInfo("returned null");
        co_return std::nullopt;
    }
    Items kept;
    if (entries) {
        for (std::size_t i = 0; i < entries->size(); ++i) {
            ProductTimelineModel item = MakeItem((*entries)[i], static_cast<int>(i));
            if (!item.product_guid.empty())
                kept.push_back(std::move(item));
        }
    }
    // A page shorter than asked for is the last. Counted in entries, not in
    // kept items: an entry without a product on a full page does not end
    // the timeline there.
    if (!entries || static_cast<int>(entries->size()) < productsByPage) {
        scroll->EndOfServerRequest();
        kept.push_back(EndMarker(scroll.get()));
    }
    co_return kept;
}

engine::Task<std::optional<TimelineDataRequester::Items>> TimelineDataRequester::SearchSpecificTime(
    std::string media_guid, int productsByPage, engine::Handle<IncrementalTimeline> scroll)
{
    TimelineFields& timeline = TimelineHost::Current().timeline();
    const float desiredTime = timeline.timelineTime;
    float minDist = std::numeric_limits<float>::infinity();
    int currentItemIndex = 0;
    Items allResults;
    Items results;
    bool doOnce = true;
    scrollTo = true;
    page = 0;
    // Entries of the last page received: a full page asks for the next one,
    // however many of its entries had no product.
    int received = 0;
    while (received == productsByPage || doOnce) {
        results.clear();
        doOnce = false;
        const int requested = page++;
        auto fetch = FetchPage(media_guid, requested, productsByPage);
        const Page entries = co_await std::move(fetch);
        if ((!entries || entries->empty()) && page == 1)
            co_return std::nullopt;
        if (!entries)
            break;
        received = static_cast<int>(entries->size());
        // Within one page the entries stop counting once one is after the
        // desired time; the next page starts counting again.
        bool notYetAfter = true;
        for (std::size_t i = 0; i < entries->size(); ++i) {
            ProductTimelineModel item = MakeItem((*entries)[i], static_cast<int>(i));
            const float d = desiredTime - item.time;
            if (d < 0) {
                notYetAfter = false;
                timeline.timelineByTime = false;
            } else if (d < minDist && notYetAfter && !item.product_guid.empty()) {
                minDist = d;
                targetIndexByTime = currentItemIndex;
                // SetCurrent's effect without its wait: the wait ends only
                // when the list holds the item, which is after this whole
                // fetch, and a task per item walked would poll every frame
                // until then (thousands, opened late in a long timeline).
                scroll->currentIndex = currentItemIndex;
            }
            // The index is the item's place in the list, which holds only
            // entries with a product.
            if (!item.product_guid.empty()) {
                results.push_back(item);
                allResults.push_back(std::move(item));
                ++currentItemIndex;
            }
        }
    }
    scroll->EndOfServerRequest();
    const ProductTimelineModel marker = EndMarker(scroll.get());
    results.push_back(marker);
    allResults.push_back(marker);
    timeline.timelineByTime = false;
    co_return allResults;
}

} // namespace quorin
