/*
 * Defines the film record and its schema, which pairs each field name with a pointer to the member
 * holding it. The record is one of the alternatives of BaseMediaData.
 */
#pragma once

#include "app/records/RecordSchema.h"

namespace quorin::DataSchemes {

struct FilmData {
    Text bg_icon_url; // background (banner) picture URL
    Text cast;
    Text description; // synopsis
    Text director;
    // Zero is also the default, so the number alone cannot tell an unset running time from a real
    // 0.
    int duration { 0 }; // running time, seconds
    // MediaGuid reads this and turns an absent value into an empty string.
    Text guid;
    Text icon_url; // poster picture URL
    int production_year { 0 };
    int register_time { 0 }; // carried for the service, never read
    Text title;
};

template <> struct RecordSchema<FilmData> {
    static constexpr std::string_view name = "FilmData";
    // The names are plain strings that the compiler does not check against the members, so
    // renaming a member leaves its string as it was.
    static constexpr std::tuple fields {
        Field { "bg_icon_url", &FilmData::bg_icon_url },
        Field { "cast", &FilmData::cast },
        Field { "description", &FilmData::description },
        Field { "director", &FilmData::director },
        Field { "duration", &FilmData::duration },
        Field { "guid", &FilmData::guid },
        Field { "icon_url", &FilmData::icon_url },
        Field { "production_year", &FilmData::production_year },
        Field { "register_time", &FilmData::register_time },
        Field { "title", &FilmData::title },
    };
};

} // namespace quorin::DataSchemes
