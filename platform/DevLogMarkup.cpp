/*
 * Copies text while leaving out the tags it recognises. StripMarkup asks tagLength at each '<' how
 * much to skip, and zero means the character is ordinary text.
 */
#include "platform/DevLogMarkup.h"

#include <array>
#include <cctype>

namespace platform {
namespace {

struct TagName {
    std::string_view name;
    bool takesValue;
};

constexpr std::array tagNames {
    TagName { "b", false },
    TagName { "i", false },
    TagName { "u", false },
    TagName { "s", false },
    TagName { "color", true },
    TagName { "size", true },
};

// Only `text` is lowered, so `prefix` must already be lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// The length of the markup tag at the start of `text`, or 0 if there is none.
std::size_t tagLength(std::string_view text)
{
    // The caller has checked that the first character is '<'.
    std::size_t at = 1; // past '<'
    const bool closing = text.size() > at && text[at] == '/';
    if (closing)
        ++at;
    for (const TagName& tag : tagNames) {
        // A prefix match is not yet a tag: "size=12>" also matches "s", fails the '>' test below,
        // and the loop goes on to "size".
        if (!startsWithIgnoringCase(text.substr(at), tag.name))
            continue;
        std::size_t end = at + tag.name.size();
        if (!closing && tag.takesValue) {
            if (end >= text.size() || text[end] != '=')
                continue;
            // In "<size=12>" the '=' is at 5 and the '>' at 8, giving a length of 9. An empty
            // value, or a '<' before the '>', means this is no tag.
            std::size_t valueEnd = text.find_first_of("<>", end + 1);
            if (valueEnd == std::string_view::npos || valueEnd == end + 1 || text[valueEnd] != '>')
                continue;
            return valueEnd + 1;
        }
        if (end < text.size() && text[end] == '>')
            return end + 1;
    }
    return 0;
}

} // namespace

std::string StripMarkup(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '<') {
            if (std::size_t length = tagLength(text.substr(at))) {
                at += length;
                continue;
            }
        }
        // Moving on by one character lets a tag right behind a stray '<' be found: "<<b>" leaves
        // "<".
        plain.push_back(text[at]);
        ++at;
    }
    return plain;
}

} // namespace platform
