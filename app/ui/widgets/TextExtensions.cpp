/*
 * Builds hexadecimal text through a digit table, high four bits first: 0x2f appends '2', then 'f'.
 */
#include "app/ui/widgets/TextExtensions.h"

namespace quorin {

std::string TextExtensions::ByteArrayToString(std::span<const std::uint8_t> bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

} // namespace quorin
