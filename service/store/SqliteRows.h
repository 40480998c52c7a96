#pragma once

#include "service/store/Records.h"
#include "service/store/SqliteConnection.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// Row readers and query pieces the store domains share. The readers take any
// engine's cursor (SQLite's, PostgreSQL's): the columns are the same.

inline constexpr const char* productColumns
    = "p.guid, p.name, p.description, p.brand_guid, p.icon_picture, p.outstanding";

// One statement from its pieces, without a temporary string per piece:
// GCC 12 takes a chain of std::string + for out-of-bounds copies.
std::string Sql(std::initializer_list<std::string_view> pieces);

std::int64_t RowOffset(PageRequest page);
std::optional<std::int64_t> OptionalTypeCode(std::optional<MediaType> type);

template <class RowCursor> std::vector<MediaRef> ReadMediaRefs(RowCursor cursor)
{
    std::vector<MediaRef> refs;
    while (cursor.Next())
        refs.push_back(
            MediaRef { cursor.Text(0), MediaTypeFromCode(cursor.Int(1)).value_or(MediaType::Film) });
    return refs;
}

// Columns in the order of `productColumns`.
template <class RowCursor> ProductRecord ReadProduct(const RowCursor& cursor)
{
    return ProductRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2), cursor.Text(3), cursor.Text(4),
        static_cast<int>(cursor.Int(5)) };
}

template <class RowCursor> std::vector<ProductRecord> ReadProducts(RowCursor cursor)
{
    std::vector<ProductRecord> products;
    while (cursor.Next())
        products.push_back(ReadProduct(cursor));
    return products;
}

} // namespace service
