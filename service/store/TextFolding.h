#pragma once

#include <string>
#include <string_view>

namespace service {

// Lower case without accents, for matching what people type against titles
// and names: "Él Ñandú" and "el nandu" fold alike. Letters outside the Latin
// ranges pass through unchanged; bad UTF-8 bytes are dropped.
std::string FoldForSearch(std::string_view utf8);

// Lower-case ASCII only, for e-mail addresses.
std::string LowerAscii(std::string_view text);

} // namespace service
