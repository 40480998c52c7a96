/*
 * Turns query strings into checked numbers, pages, time windows and media types. The other three
 * readers go through QueryInteger, so absent, malformed and valid values are told apart in one
 * place.
 */
#include "service/api/QueryArgs.h"

#include "service/api/ApiError.h"

#include <charconv>
#include <limits>
#include <string>

namespace service {

std::optional<std::int64_t> QueryInteger(const Request& request, const char* key)
{
    const auto text = request.QueryValue(key);
    if (!text)
        return std::nullopt;
    std::int64_t value = 0;
    const char* begin = text->data();
    const char* end = begin + text->size();
    const auto [last, error] = std::from_chars(begin, end, value);
    // Requiring last == end refuses trailing text such as "12abc". from_chars also fails on a
    // leading blank or plus sign and on numbers beyond 64 bits, so those end as a 400 too; "page="
    // is an error, not an absent key.
    if (text->empty() || error != std::errc() || last != end)
        throw ApiError(400, std::string("Query parameter '") + key + "' must be an integer");
    return value;
}

PageRequest PageFromQuery(const Request& request, const ListLimits& limits)
{
    const std::int64_t page = QueryInteger(request, "page").value_or(0);
    const std::int64_t size = QueryInteger(request, "page_size").value_or(limits.defaultPageSize);
    // Keeps page * page_size well inside 64 bits.
    constexpr std::int64_t maxPage = std::numeric_limits<int>::max();
    if (page < 0 || page > maxPage)
        throw ApiError(400, "Query parameter 'page' must be 0 or more");
    if (size < 1 || size > limits.maxPageSize)
        throw ApiError(
            400, "Query parameter 'page_size' must be between 1 and " + std::to_string(limits.maxPageSize));
    // Both values were checked against int limits above, so the casts lose nothing.
    return PageRequest { static_cast<int>(page), static_cast<int>(size) };
}

std::int64_t SinceFromQuery(const Request& request, std::int64_t now)
{
    const auto window = QueryInteger(request, "time");
    if (!window)
        return std::numeric_limits<std::int64_t>::min();
    if (*window < 0)
        throw ApiError(400, "Query parameter 'time' must be 0 or more seconds");
    // A window reaching back past time 0 means everything, the same as no window. Otherwise, with
    // now at 10000, time=3600 gives 6400.
    if (*window > now)
        return std::numeric_limits<std::int64_t>::min();
    return now - *window;
}

std::optional<MediaType> MediaTypeFromQuery(const Request& request)
{
    const auto code = QueryInteger(request, "media_type");
    if (!code)
        return std::nullopt;
    // -2 is what the app passes for "no filter"; it only ever omits the key, but
    // other clients may send it.
    if (*code == -2)
        return std::nullopt;
    const auto type = MediaTypeFromCode(*code);
    if (!type)
        throw ApiError(400, "Query parameter 'media_type' must be -1, 0 or 1");
    return type;
}

} // namespace service
