/*
 * Decides whether a text is a web address by plain text search, without a full URL parser. Blanks
 * and control characters are ruled out first, then the scheme and the host are checked.
 */
#include "platform/SystemServices.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // The casts matter: tolower is undefined for negative char values other than EOF.
               return std::tolower(static_cast<unsigned char>(a))
                   == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

bool IsWebAddress(std::string_view url)
{
    const bool blankOrControl = std::any_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
    if (blankOrControl)
        return false;
    std::string_view rest;
    if (StartsWithIgnoringCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithIgnoringCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = host.rfind('@'); at != std::string_view::npos)
        host.remove_prefix(at + 1);
    return !host.empty() && host.front() != ':';
}

} // namespace platform
