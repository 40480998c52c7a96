#pragma once

#include <string>
#include <string_view>

namespace quorin {

// `text` as one URL path segment: letters, digits and ". - _ + @" stay as
// they are, every other byte becomes %XX, so a typed e-mail address can
// never reach another endpoint.
std::string EncodePathSegment(std::string_view text);

} // namespace quorin
