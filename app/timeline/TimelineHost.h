#pragma once

#include "app/records/TVSeriesData.h"

#include <string>

namespace quorin {

class SearchEngine;
struct TimelineFields;

// What the timeline needs from the app's root beyond what the product views
// need (BrowseHost): its own screen's context, the search engine and the
// input of the screens it opens. The root installs one for as long as it
// lives.
class TimelineHost {
public:
    virtual ~TimelineHost() = default;

    // Throws std::logic_error while no root is installed.
    static TimelineHost& Current();
    static TimelineHost* TryCurrent();
    static void Install(TimelineHost* host);

    virtual TimelineFields& timeline() = 0;
    // Null while the app's first scene has not made it.
    virtual SearchEngine* searchEngine() = 0;
    virtual void SetNoProductsPage(std::string title, std::string imageUrl) = 0;
    virtual void SetSelectSeasonSeries(DataSchemes::TVSeriesData series) = 0;
};

} // namespace quorin
