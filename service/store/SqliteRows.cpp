/*
 * Small helpers for the stores' queries: joining SQL text, paging offsets and optional type
 * filters.
 */
#include "service/store/SqliteRows.h"

namespace service {

std::string Sql(std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (std::string_view piece : pieces)
        size += piece.size();
    std::string statement;
    statement.reserve(size);
    for (std::string_view piece : pieces)
        statement.append(piece);
    return statement;
}

std::int64_t RowOffset(PageRequest page)
{
    // Pages count from zero: page 3 of size 20 skips 60 rows. Widening first avoids int overflow.
    return static_cast<std::int64_t>(page.page) * page.pageSize;
}

std::optional<std::int64_t> OptionalTypeCode(std::optional<MediaType> type)
{
    if (!type)
        return std::nullopt;
    return static_cast<std::int64_t>(*type);
}

} // namespace service
