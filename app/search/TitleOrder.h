#pragma once

#include <string>
#include <string_view>

namespace quorin {

// Titles in the order a reader of Spanish, Catalan or English expects:
// case and accents count only between titles that are otherwise equal, so
// "Ámbar" comes before "azul" and "Élite" before "Zeta", not after them as
// bytes would have it.
class TitleOrder {
public:
    static bool Less(std::string_view a, std::string_view b);
    // The title with case and accents taken away: what is compared first.
    static std::string PrimaryKey(std::string_view title);
};

} // namespace quorin
