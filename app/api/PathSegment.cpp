/*
 * Percent-encodes text byte by byte against a short list of permitted characters.
 */
#include "app/api/PathSegment.h"

namespace quorin {
namespace {

// Explicit ASCII ranges keep the answer independent of the locale.
bool KeptAsIs(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-'
        || c == '_' || c == '+' || c == '@';
}

} // namespace

std::string EncodePathSegment(std::string_view text)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char c : text) {
        // Unsigned, so that bytes from 0x80 up give table indexes from 0 to 15.
        const auto byte = static_cast<unsigned char>(c);
        if (KeptAsIs(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            // High half first: a slash, 0x2F, becomes %2F.
            encoded += hexDigits[byte >> 4];
            encoded += hexDigits[byte & 0x0F];
        }
    }
    return encoded;
}

} // namespace quorin
