#pragma once

#include "app/base/Context.h"
#include "app/timeline/TimelineFields.h"

namespace quorin {

// The product timeline of one media. The page fetcher and the timeline
// clock that live here come with the timeline itself.
class Timeline final : public Context, public TimelineFields {
public:
    Timeline()
        : Context("UI/Timeline")
    {
    }
};

} // namespace quorin
