#pragma once

#include "service/api/HttpTypes.h"

#include <string_view>
#include <vector>

namespace service {

// Splits a multipart/form-data body (RFC 7578) into its file parts, for
// requests that arrive with the body whole. Throws ApiError 400 when the body
// does not follow the boundary its content type names.
std::vector<FilePart> ParseMultipart(std::string_view contentType, std::string_view body);

bool IsMultipart(std::string_view contentType);

} // namespace service
