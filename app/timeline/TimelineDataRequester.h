#pragma once

#include "app/records/ProductTimelineData.h"
#include "app/timeline/ProductTimelineModel.h"

#include "engine/Handle.h"
#include "engine/Task.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorin {

class IncrementalTimeline;
struct TimelineFields;

// Turns the service's timeline pages into list items: the next page, or,
// for a timeline that opens at a playback time, every page, finding on the
// way the item that plays at that time. The last page (shorter than a full
// one) ends with the end marker.
class TimelineDataRequester {
public:
    using Items = std::vector<ProductTimelineModel>;
    using Page = std::optional<std::vector<DataSchemes::ProductTimelineData>>;
    // One page of the media's timeline: media, page number, page size.
    using PageSource = std::function<engine::Task<Page>(std::string, int, int)>;

    // The network controller's pages, all products, not only featured ones.
    TimelineDataRequester();

    void Reset() { page = 0; }
    // Null when the media has no timeline at all (its first page is empty).
    // A failed page request fails the operation. `scroll` is told where the
    // end is and which item plays now.
    engine::Task<std::optional<Items>> GetProductTimelineModelsFromServer(
        std::string media_guid, int productsByPage, engine::Handle<IncrementalTimeline> scroll);
    engine::Task<std::optional<Items>> SearchSpecificTime(
        std::string media_guid, int productsByPage, engine::Handle<IncrementalTimeline> scroll);

    // The next page to ask for.
    int page { 0 };
    // The entry playing at the desired time, counting every entry received.
    int targetIndexByTime { 0 };
    // The list scrolls to targetIndexByTime once the fetch has been added.
    bool scrollTo { false };
    PageSource pageSource;

private:
    engine::Task<Page> FetchPage(const std::string& media_guid, int pageNumber, int productsByPage);
    static ProductTimelineModel MakeItem(const DataSchemes::ProductTimelineData& entry, int index);
    static ProductTimelineModel EndMarker(const IncrementalTimeline& scroll);
};

} // namespace quorin
