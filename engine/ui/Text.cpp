/*
 * Turns a label's fields into styled runs and answers layout's size queries from a two-entry
 * cache, so the current measurer is asked only when no entry matches every input.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

bool Text::isBold() const
{
    return bold || font.find("Bold") != std::string::npos;
}

TextStyle Text::baseStyle() const
{
    return { isBold(), color, fontSize };
}

std::vector<TextRun> Text::runs() const
{
    if (richText)
        return RichText::Parse(text, baseStyle());
    if (text.empty())
        return {};
    return { TextRun { text, baseStyle() } };
}

std::string Text::plainText() const
{
    return richText ? RichText::Strip(text) : text;
}

Vec2 Text::PreferredSize(float wrapWidth) const
{
    // Every case without wrapping becomes width 0, so with `wrap` off, widths of 200 and 300 share
    // one cached answer.
    const float width = wrap && wrapWidth > 0 ? wrapWidth : 0.0f;
    const TextStyle style = baseStyle();
    const std::uint64_t measurer = TextMeasurer::generation();
    for (const Measured& earlier : m_measured)
        if (earlier.valid && earlier.wrapWidth == width && earlier.measurer == measurer
            && earlier.lineSpacing == lineSpacing && earlier.richText == richText && earlier.style == style
            && earlier.text == text)
            return earlier.size;
    // Slots are overwritten in turn and a hit does not move the turn, so a third distinct width
    // replaces the older measurement.
    Measured& slot = m_measured[m_nextMeasured];
    m_nextMeasured = (m_nextMeasured + 1) % m_measured.size();
    slot = { text, richText, style, width, lineSpacing, measurer,
        TextMeasurer::Current().Measure(runs(), width, lineSpacing), true };
    return slot.size;
}

} // namespace engine
