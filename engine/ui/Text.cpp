/*
 * Turns a label's fields into styled runs and measures them, caching nothing, so each call
 * reflects the current fields.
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
    // No runs at all, for which TextLayout::Lay returns no lines and zero size.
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
    return TextMeasurer::Current().Measure(runs(), wrap ? wrapWidth : 0.0f, lineSpacing);
}

} // namespace engine
