#pragma once

#include "app/TestApp.h"
#include "app/core/contexts/Timeline.h"
#include "app/records/FilmData.h"
#include "app/timeline/IncrementalTimeline.h"
#include "app/timeline/TimelineTime.h"
#include "app/ui/widgets/FormatExtensions.h"
#include "app/search/AudioSearchFixture.h"

#include "engine/Scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace apptest {

// The demo film with the most products, its timeline's times in order.
struct DemoTimeline {
    service::MediaRecord film;
    std::vector<double> times;
};

inline DemoTimeline BusiestFilm()
{
    const service::Catalogue& catalogue = DemoCatalogue(0);
    DemoTimeline best;
    for (const service::MediaRecord& media : catalogue.media) {
        if (media.type != service::MediaType::Film)
            continue;
        DemoTimeline candidate { media, {} };
        for (const service::TimelineRecord& entry : catalogue.timeline)
            if (entry.mediaGuid == media.guid && !entry.productGuid.empty())
                candidate.times.push_back(entry.time);
        std::sort(candidate.times.begin(), candidate.times.end());
        if (candidate.times.size() > best.times.size())
            best = candidate;
    }
    if (best.times.size() < 4)
        throw std::logic_error("the demo catalogue has no film with a timeline");
    return best;
}

inline quorin::DataSchemes::FilmData FilmOf(const service::MediaRecord& film)
{
    quorin::DataSchemes::FilmData data;
    data.guid = film.guid;
    data.title = film.title;
    data.duration = film.duration;
    data.production_year = film.productionYear;
    data.bg_icon_url = std::string(InProcessService::baseUrl) + "/pictures/" + film.backgroundPicture;
    return data;
}

// The app on the in-process service with a timeline screen opened on the
// busiest demo film.
class TimelineScreenTest : public ::testing::Test {
protected:
    void SetUp() override { app.StartUp(); }

    quorin::Timeline& context()
    {
        return app.manager().contexts_controller->GetContext<quorin::Timeline>("Timeline");
    }

    // Opens the timeline at `time` (by time when above 0) and runs until
    // its list holds everything.
    void Open(float time)
    {
        context().genericMediaData = FilmOf(demo.film);
        if (time > 0)
            context().SetTime(time);
        else
            context().timelineByTime = false;
        app.manager().ChangeContext("Timeline");
        ASSERT_TRUE(app.RunUntil([this] { return list() && list()->loadedAll() && !list()->fetching(); }, 10));
        // The clock's scroll to the time playing now comes 0.1 s later.
        app.Run(0.2);
    }

    quorin::IncrementalTimeline* list() { return engine::FindObjectOfType<quorin::IncrementalTimeline>(); }
    quorin::TimelineTime& clock() { return *engine::FindObjectOfType<quorin::TimelineTime>(); }
    std::string label() { return app.TextOf("Timeline/timeline/products/time_pill/time"); }
    static std::string Hours(double seconds) { return quorin::FormatExtensions::ToHours(static_cast<float>(seconds)); }

    TestApp app;
    DemoTimeline demo { BusiestFilm() };
};

} // namespace apptest
