/*
 * Steps through, counts and repairs UTF-8 held as bytes. Counting and the boundary functions only
 * tell continuation bytes from the rest, so they do not validate; Sanitized checks each sequence
 * in full through SequenceLength.
 */
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char byte)
{
    // Continuation bytes have the bit pattern 10xxxxxx.
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed sequence at `text[i]`, or 0.
std::size_t SequenceLength(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    // The smallest value that needs this length; anything below it is an overlong form. C0 80
    // decodes to 0, under 0x80, and is rejected.
    char32_t minimum = 0;
    char32_t value = 0;
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // The text ends inside the sequence.
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(byte))
            return 0;
        // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (value < minimum || value > 0x10FFFF || surrogate)
        return 0;
    return length;
}

} // namespace

std::size_t Utf8::CodePointCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        if (!IsContinuation(static_cast<unsigned char>(c)))
            ++count;
    return count;
}

std::size_t Utf8::PreviousBoundary(std::string_view text, std::size_t offset)
{
    if (offset == 0)
        return 0;
    if (offset > text.size())
        offset = text.size();
    // Steps back at least one byte, then over continuation bytes: in C3 A9, offset 2 leads to 0.
    std::size_t i = offset - 1;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(text[i])))
        --i;
    return i;
}

std::size_t Utf8::NextBoundary(std::string_view text, std::size_t offset)
{
    if (offset >= text.size())
        return text.size();
    std::size_t i = offset + 1;
    while (i < text.size() && IsContinuation(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

std::string Utf8::Sanitized(std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) {
            clean += "\xEF\xBF\xBD";
            // Moves on by one byte only, so a valid sequence right after a bad byte is kept. A
            // cut-off E2 82 therefore yields two replacement characters.
            ++i;
            continue;
        }
        clean.append(text.substr(i, length));
        i += length;
    }
    return clean;
}

std::string_view Utf8::Prefix(std::string_view text, std::size_t count)
{
    std::size_t offset = 0;
    for (std::size_t k = 0; k < count && offset < text.size(); ++k)
        offset = NextBoundary(text, offset);
    // A view into the caller's text, and all of it when it has fewer characters than asked for.
    return text.substr(0, offset);
}

} // namespace engine
