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

// Row readers and query pieces the SQLite domains share.

inline constexpr const char* productColumns
    = "p.guid, p.name, p.description, p.brand_guid, p.icon_picture, p.outstanding";

// One statement from its pieces, without a temporary string per piece:
// GCC 12 takes a chain of std::string + for out-of-bounds copies.
std::string Sql(std::initializer_list<std::string_view> pieces);

std::int64_t RowOffset(PageRequest page);
std::optional<std::int64_t> OptionalTypeCode(std::optional<MediaType> type);
std::vector<MediaRef> ReadMediaRefs(Cursor cursor);
// Columns in the order of `productColumns`.
ProductRecord ReadProduct(const Cursor& cursor);
std::vector<ProductRecord> ReadProducts(Cursor cursor);

} // namespace service
