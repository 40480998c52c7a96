/*
 * Text becomes a colour by one route: a name is looked up for its hex form, and FromHex turns each
 * pair of digits into a channel. Text that does not fit gives an empty result instead of an error.
 */
#include "engine/ui/Color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine {
namespace {

std::optional<int> HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // The cast matters because tolower is undefined for negative char values. Letters then map to
    // 10 to 15, as 'C' gives 2 + 10 = 12.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return std::nullopt;
}

// The caller must pass two characters, as both are read unchecked. "80" gives 8 * 16 + 0 = 128,
// about 0.502.
std::optional<float> HexByte(std::string_view two)
{
    const auto high = HexDigit(two[0]);
    const auto low = HexDigit(two[1]);
    if (!high || !low)
        return std::nullopt;
    return static_cast<float>(*high * 16 + *low) / 255.0f;
}

struct NamedColor {
    std::string_view name;
    std::string_view hex;
};

// The names rich-text markup may use instead of a hex value.
constexpr std::array namedColors {
    NamedColor { "black", "#000000" },
    NamedColor { "blue", "#0000FF" },
    NamedColor { "brown", "#A52A2A" },
    NamedColor { "cyan", "#00FFFF" },
    NamedColor { "darkblue", "#0000A0" },
    NamedColor { "fuchsia", "#FF00FF" },
    NamedColor { "green", "#008000" },
    NamedColor { "grey", "#808080" },
    NamedColor { "gray", "#808080" },
    NamedColor { "lightblue", "#ADD8E6" },
    NamedColor { "lime", "#00FF00" },
    NamedColor { "magenta", "#FF00FF" },
    NamedColor { "maroon", "#800000" },
    NamedColor { "navy", "#000080" },
    NamedColor { "olive", "#808000" },
    NamedColor { "orange", "#FFA500" },
    NamedColor { "purple", "#800080" },
    NamedColor { "red", "#FF0000" },
    NamedColor { "silver", "#C0C0C0" },
    NamedColor { "teal", "#008080" },
    NamedColor { "white", "#FFFFFF" },
    NamedColor { "yellow", "#FFFF00" },
};

} // namespace

std::optional<Color> Color::FromHex(std::string_view hex)
{
    // Only these two lengths pass, which guarantees that every pair cut out below is complete.
    if (hex.empty() || hex.front() != '#' || (hex.size() != 7 && hex.size() != 9))
        return std::nullopt;
    std::array<float, 4> channels { 1, 1, 1, 1 };
    // Seven characters give three rounds and leave alpha at its initial 1; nine give a fourth
    // round that fills it.
    for (std::size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        const auto value = HexByte(hex.substr(1 + i * 2, 2));
        if (!value)
            return std::nullopt;
        channels[i] = *value;
    }
    return Color { channels[0], channels[1], channels[2], channels[3] };
}

std::optional<Color> Color::FromName(std::string_view name)
{
    if (!name.empty() && name.front() == '#')
        return FromHex(name);
    for (const NamedColor& named : namedColors) {
        // Needed before std::equal, which reads as many characters from the table name as the
        // input has.
        if (named.name.size() != name.size())
            continue;
        const bool same = std::equal(name.begin(), name.end(), named.name.begin(), [](char a, char b) {
            // Only the input is lowered, so names in the table must be written in lower case.
            return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
        });
        if (same)
            return FromHex(named.hex);
    }
    return std::nullopt;
}

Color Color::Lerp(Color from, Color to, float t)
{
    // Values of t outside 0 to 1 give an end colour. Inside, a channel going from 0.2 to 0.6 is
    // 0.4 at t 0.5.
    t = std::clamp(t, 0.0f, 1.0f);
    return { from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
        from.a + (to.a - from.a) * t };
}

} // namespace engine
