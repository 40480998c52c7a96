#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quorin {

class TextExtensions {
public:
    // Every byte as two lower-case hexadecimal digits, in order: 0a ff -> "0aff".
    static std::string ByteArrayToString(std::span<const std::uint8_t> bytes);
};

} // namespace quorin
