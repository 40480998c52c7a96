#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

// One episode.
struct TVSeriesChapterData {
    Text bg_icon_url; // background picture URL
    Text cast;
    Text chapter_number; // episode number within its season, as the service writes it
    Text description; // synopsis
    Text director;
    int duration { 0 }; // running time, seconds
    Text guid;
    Text icon_url; // picture URL
    int production_year { 0 };
    int register_time { 0 }; // carried for the service, never read
    int seasson_number { 0 }; // 1-based; the key's spelling is the service's
    Text title;
    Text tv_series; // guid of the series
};

template <> struct RecordSchema<TVSeriesChapterData> {
    static constexpr std::string_view name = "TVSeriesChapterData";
    static constexpr std::tuple fields {
        Field { "bg_icon_url", &TVSeriesChapterData::bg_icon_url },
        Field { "cast", &TVSeriesChapterData::cast },
        Field { "chapter_number", &TVSeriesChapterData::chapter_number },
        Field { "description", &TVSeriesChapterData::description },
        Field { "director", &TVSeriesChapterData::director },
        Field { "duration", &TVSeriesChapterData::duration },
        Field { "guid", &TVSeriesChapterData::guid },
        Field { "icon_url", &TVSeriesChapterData::icon_url },
        Field { "production_year", &TVSeriesChapterData::production_year },
        Field { "register_time", &TVSeriesChapterData::register_time },
        Field { "seasson_number", &TVSeriesChapterData::seasson_number },
        Field { "title", &TVSeriesChapterData::title },
        Field { "tv_series", &TVSeriesChapterData::tv_series },
    };
};

} // namespace quorin::DataSchemes
