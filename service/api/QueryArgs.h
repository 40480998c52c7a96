#pragma once

#include "service/api/HttpTypes.h"
#include "service/store/Records.h"

#include <cstdint>
#include <optional>

namespace service {

struct ListLimits {
    int defaultPageSize { 20 };
    // Refused rather than cut: the app takes a short page for the last one.
    int maxPageSize { 500 };
};

// Query values as numbers; a value that is not one throws ApiError 400 naming
// the key.
std::optional<std::int64_t> QueryInteger(const Request& request, const char* key);
PageRequest PageFromQuery(const Request& request, const ListLimits& limits);
// The start of the "time" look-back window; everything when absent.
std::int64_t SinceFromQuery(const Request& request, std::int64_t now);
std::optional<MediaType> MediaTypeFromQuery(const Request& request);

} // namespace service
