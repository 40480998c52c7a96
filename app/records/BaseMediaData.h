#pragma once

#include "app/records/FilmData.h"
#include "app/records/TVSeriesChapterData.h"
#include "app/records/TVSeriesData.h"

#include <variant>

namespace quorin::DataSchemes {

// The details of one media: exactly one of a film, a series or an episode,
// or nothing (std::monostate) when there is no media.
using BaseMediaData = std::variant<std::monostate, FilmData, TVSeriesData, TVSeriesChapterData>;

inline bool IsEmpty(const BaseMediaData& media)
{
    return std::holds_alternative<std::monostate>(media);
}

} // namespace quorin::DataSchemes
