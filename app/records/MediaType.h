#pragma once

namespace quorin::DataSchemes {

// The service's media kind codes (field and query "media_type").
namespace MediaType {
inline constexpr int TV_SERIES = -1;
inline constexpr int FILM = 0;
inline constexpr int EPISODE = 1;
// Only as a query argument: no filter by kind.
inline constexpr int NO_FILTER = -2;
} // namespace MediaType

} // namespace quorin::DataSchemes
