/*
 * Trims blanks, turns commas into points and accepts the text only if from_chars consumes it
 * whole, so " 1,5 " gives 1.5.
 */
#include "app/dev/TimingText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace quorin {

std::optional<float> ParseTimingText(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    std::string plain(text);
    for (char& c : plain)
        if (c == ',')
            c = '.';
    // from_chars alone would also take a minus sign, "inf" or "nan".
    if (plain.find_first_not_of("0123456789.") != std::string::npos || plain == ".")
        return std::nullopt;
    float value = 0;
    const auto [end, error]
        = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
    // For "1.5.2" parsing stops after 1.5, short of the end, so the text is refused.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace quorin
