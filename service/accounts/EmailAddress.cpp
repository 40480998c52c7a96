/*
 * Checks the shape of an address by position and byte value alone, stopping at the first broken
 * rule.
 */
#include "service/accounts/EmailAddress.h"

namespace service {

bool IsPlausibleEmail(std::string_view address)
{
    constexpr std::size_t maxLength = 254; // RFC 5321 path limit
    if (address.empty() || address.size() > maxLength)
        return false;
    const auto at = address.find('@');
    if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != std::string_view::npos)
        return false;
    const auto domain = address.substr(at + 1);
    const auto dot = domain.find('.');
    if (domain.empty() || dot == std::string_view::npos || dot == 0 || domain.back() == '.')
        return false;
    for (const char c : address) {
        // Unsigned, so that UTF-8 bytes from 0x80 up don't compare as negative and fail.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

} // namespace service
