/*
 * Turns a reply body into JSON and converts the library's parse error into a RecordFormatError, so
 * callers handle one error type.
 */
#include "app/api/DataSchemes.h"

namespace quorin::DataSchemes {

nlohmann::json ParseBody(std::string_view record, std::string_view body)
{
    // Checked first because the parser rejects empty input.
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return nullptr;
    try {
        return nlohmann::json::parse(body);
    } catch (const nlohmann::json::parse_error& e) {
        throw RecordFormatError(record, std::string("reply is not JSON (") + e.what() + ")");
    }
}

} // namespace quorin::DataSchemes
