#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The little UTF-8 handling text editing needs: byte offsets that stay on
// character boundaries, and text made safe to store and draw.
class Utf8 {
public:
    static std::size_t CodePointCount(std::string_view text);
    // The offset of the character before / after `offset`.
    static std::size_t PreviousBoundary(std::string_view text, std::size_t offset);
    static std::size_t NextBoundary(std::string_view text, std::size_t offset);
    // Each malformed sequence becomes U+FFFD; well-formed text is unchanged.
    static std::string Sanitized(std::string_view text);
    // The first `count` characters.
    static std::string_view Prefix(std::string_view text, std::size_t count);
};

} // namespace engine
