#pragma once

#include "app/records/FilmData.h"
#include "app/records/TVSeriesChapterData.h"
#include "app/records/TVSeriesData.h"

#include <string>
#include <type_traits>
#include <variant>

namespace quorin::DataSchemes {

// The details of one media: exactly one of a film, a series or an episode,
// or nothing (std::monostate) when there is no media.
using BaseMediaData = std::variant<std::monostate, FilmData, TVSeriesData, TVSeriesChapterData>;

inline bool IsEmpty(const BaseMediaData& media)
{
    return std::holds_alternative<std::monostate>(media);
}

// The media's guid; empty for no media.
inline std::string MediaGuid(const BaseMediaData& media)
{
    return std::visit(
        [](const auto& record) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(record)>, std::monostate>)
                return {};
            else
                return record.guid.value_or("");
        },
        media);
}

} // namespace quorin::DataSchemes
