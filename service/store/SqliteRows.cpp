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
    return static_cast<std::int64_t>(page.page) * page.pageSize;
}

std::optional<std::int64_t> OptionalTypeCode(std::optional<MediaType> type)
{
    if (!type)
        return std::nullopt;
    return static_cast<std::int64_t>(*type);
}

std::vector<MediaRef> ReadMediaRefs(Cursor cursor)
{
    std::vector<MediaRef> refs;
    while (cursor.Next())
        refs.push_back(
            MediaRef { cursor.Text(0), MediaTypeFromCode(cursor.Int(1)).value_or(MediaType::Film) });
    return refs;
}

ProductRecord ReadProduct(const Cursor& cursor)
{
    return ProductRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2), cursor.Text(3), cursor.Text(4),
        static_cast<int>(cursor.Int(5)) };
}

std::vector<ProductRecord> ReadProducts(Cursor cursor)
{
    std::vector<ProductRecord> products;
    while (cursor.Next())
        products.push_back(ReadProduct(cursor));
    return products;
}

} // namespace service
