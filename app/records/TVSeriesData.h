#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

// The whole series.
struct TVSeriesData {
    Text bg_icon_url; // background picture URL
    Text cast;
    Text description; // synopsis
    Text director;
    Text guid;
    Text icon_url; // poster picture URL
    int number_of_seassons { 0 }; // seasons are numbered 1 to this; the key's spelling is the service's
    int production_year { 0 };
    int register_time { 0 }; // carried for the service, never read
    Text title;
};

template <> struct RecordSchema<TVSeriesData> {
    static constexpr std::string_view name = "TVSeriesData";
    static constexpr std::tuple fields {
        Field { "bg_icon_url", &TVSeriesData::bg_icon_url },
        Field { "cast", &TVSeriesData::cast },
        Field { "description", &TVSeriesData::description },
        Field { "director", &TVSeriesData::director },
        Field { "guid", &TVSeriesData::guid },
        Field { "icon_url", &TVSeriesData::icon_url },
        Field { "number_of_seassons", &TVSeriesData::number_of_seassons },
        Field { "production_year", &TVSeriesData::production_year },
        Field { "register_time", &TVSeriesData::register_time },
        Field { "title", &TVSeriesData::title },
    };
};

} // namespace quorin::DataSchemes
