#include "app/search/TitleOrder.h"

#include <cstdint>

namespace quorin {
namespace {

// The next code point of well-formed UTF-8 (the texts come from the service
// and the field, both sanitised); a stray byte stands for itself.
char32_t NextCodePoint(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 1;
    if (length == 1 || at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return lead;
    }
    char32_t point = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        point = (point << 6) | (static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]) & 0x3F);
    at += static_cast<std::size_t>(length);
    return point;
}

// The base letter of the Latin letters our three languages write, lower
// case; 0 for anything else.
char BaseLetter(char32_t point)
{
    if (point >= U'A' && point <= U'Z')
        return static_cast<char>(point - U'A' + U'a');
    if (point < 0x80)
        return static_cast<char>(point);
    static constexpr std::u32string_view accented[] {
        U"àáâãäåÀÁÂÃÄÅ", U"çÇ", U"èéêëÈÉÊË", U"ìíîïÌÍÎÏ", U"ñÑ", U"òóôõöÒÓÔÕÖ", U"ùúûüÙÚÛÜ", U"ýÿÝ"
    };
    static constexpr char base[] { 'a', 'c', 'e', 'i', 'n', 'o', 'u', 'y' };
    for (std::size_t i = 0; i < std::size(accented); ++i)
        if (accented[i].find(point) != std::u32string_view::npos)
            return base[i];
    return 0;
}

} // namespace

std::string TitleOrder::PrimaryKey(std::string_view title)
{
    std::string key;
    key.reserve(title.size());
    for (std::size_t at = 0; at < title.size();) {
        const std::size_t start = at;
        const char32_t point = NextCodePoint(title, at);
        if (const char letter = BaseLetter(point))
            key += letter;
        else
            key.append(title.substr(start, at - start));
    }
    return key;
}

bool TitleOrder::Less(std::string_view a, std::string_view b)
{
    const std::string keyA = PrimaryKey(a);
    const std::string keyB = PrimaryKey(b);
    if (keyA != keyB)
        return keyA < keyB;
    return a < b;
}

} // namespace quorin
