/*
 * Turns UTF-8 text into a plain lower-case form so that typed words and stored titles can be
 * compared byte by byte. FoldForSearch walks the input, letting NextCodePoint decode one character
 * and move the index on, then AppendFolded writes its base letters, falling back to AppendUtf8 for
 * characters with no mapping. LowerAscii is a separate, simpler path that changes A to Z and
 * nothing else. The functions share no mutable state.
 */
#include "service/store/TextFolding.h"

#include <cstdint>
#include <optional>

namespace service {

namespace {

// Base letters of U+00C0..U+00FF; '\0' drops the character, '*' keeps it.
constexpr std::string_view latin1Bases = "aaaaaaaceeeeiiii" // C0-CF (C6 handled apart)
                                         "dnooooo*ouuuuyts" // D0-DF (D7 kept, DE, DF apart)
                                         "aaaaaaaceeeeiiii" // E0-EF
                                         "dnooooo*ouuuuyty"; // F0-FF

// Base letters of U+0100..U+017F in pairs (upper, lower).
constexpr std::string_view latinExtendedABases = "aaaaaaccccccccdd"
                                                 "ddeeeeeeeeeegggg"
                                                 "gggghhhhiiiiiiii"
                                                 "iiiijjkkklllllll"
                                                 "lllnnnnnnnnnoooo"
                                                 "oooorrrrrrssssss"
                                                 "ssttttttuuuuuuuu"
                                                 "uuuuwwyyyzzzzzzs";

// Needs `i` to be inside the text. Each path moves `i` forward by at least one byte, also when it
// returns nothing, and the loop in FoldForSearch relies on that to end.
std::optional<std::uint32_t> NextCodePoint(std::string_view text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        // A stray continuation byte (0x80 to 0xBF) or an impossible lead byte is skipped alone.
        ++i;
        return std::nullopt;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) {
        i = text.size();
        return std::nullopt;
    }
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            // Steps over the lead byte alone, so the byte that broke the sequence is read again as
            // a new start: C3 41 loses C3 but keeps "A".
            ++i;
            return std::nullopt;
        }
        // Each continuation byte adds six bits. For "é", C3 A9: 3 shifted by six is 0xC0, and with
        // 0x29 that makes 0xE9.
        code = (code << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return code;
}

void AppendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

void AppendFolded(std::string& out, std::uint32_t code)
{
    constexpr std::uint32_t middleDot = 0xB7; // Catalan "l·l" folds to "ll"
    if (code < 0x80) {
        out.push_back(static_cast<char>(code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code));
    } else if (code == middleDot) {
        return;
    } else if (code == 0xC6 || code == 0xE6) {
        // Characters that fold to two letters are tested before the table lookups, because a table
        // entry holds a single letter.
        out += "ae";
    } else if (code == 0xDF) {
        out += "ss";
    } else if (code == 0xDE || code == 0xFE) {
        out += "th";
    } else if (code >= 0xC0 && code <= 0xFF && latin1Bases[code - 0xC0] != '*') {
        // 0xE9 gives index 41, which is "e". The signs marked '*' fail the condition and reach
        // AppendUtf8 unchanged.
        out.push_back(latin1Bases[code - 0xC0]);
    } else if (code == 0x152 || code == 0x153) {
        // Must stay ahead of the next range, which also covers these two codes and would give just
        // "o".
        out += "oe";
    } else if (code >= 0x100 && code <= 0x17F) {
        out.push_back(latinExtendedABases[code - 0x100]);
    } else {
        AppendUtf8(out, code);
    }
}

} // namespace

std::string FoldForSearch(std::string_view utf8)
{
    std::string out;
    // Enough for the whole result, as no character folds to more bytes than it took: "ß" is two
    // bytes and becomes "ss".
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (const auto code = NextCodePoint(utf8, i))
            AppendFolded(out, *code);
    }
    return out;
}

std::string LowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        // Compares with A to Z directly, so the locale has no influence and the bytes of accented
        // letters stay as they are.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

} // namespace service
