/*
 * Makes elements of the various kinds and fills in the content each one needs; the caller then
 * chains its settings onto the result. Everything that shows text as a label or button goes
 * through one helper, which keeps a text id and a literal as two alternatives.
 */
#include "app/screens/layout/Layout.h"

namespace quorin::layout {

using Kind = Element::Kind;

// Leaves the gap at its default of -1, and a negative gap marks a spacer that grows.
Element Spacer()
{
    return Element(Kind::Spacer);
}

Element Skeleton()
{
    return Element(Kind::Skeleton);
}

// A container with no children, seen through its background alone: one canvas unit high and as
// wide as its container allows.
Element Divider()
{
    return Free().name("divider").fillWidth().height(1).background(theme::divider);
}

// A gap of 0 is still a fixed gap; a negative one would make this the growing spacer.
Element Spacer(float gap)
{
    Element spacer(Kind::Spacer);
    spacer.content.gap = gap;
    return spacer;
}

namespace {

// Callers give either an id with an empty literal, or a literal with the id -1, which is also the
// content's default for no id.
Element Label(Kind kind, int textId, std::string literal, theme::TextStyle style)
{
    Element element(kind);
    element.content.textId = textId;
    element.content.literal = std::move(literal);
    element.content.style = style;
    return element;
}

} // namespace

Element Text(int textId, theme::TextStyle style)
{
    return Label(Kind::Text, textId, {}, style);
}

Element Text(std::string literal, theme::TextStyle style)
{
    return Label(Kind::Text, -1, std::move(literal), style);
}

Element Picture(std::string url)
{
    Element picture(Kind::Picture);
    picture.content.url = std::move(url);
    return picture;
}

Element Icon(IconDrawing drawing, float size)
{
    Element icon(Kind::Icon);
    icon.content.icon = std::move(drawing);
    icon.content.iconSize = size;
    return icon;
}

Element PrimaryButton(int textId)
{
    return Label(Kind::PrimaryButton, textId, {}, theme::text::primaryButton);
}

Element PrimaryButton(std::string literal)
{
    return Label(Kind::PrimaryButton, -1, std::move(literal), theme::text::primaryButton);
}

Element TextButton(int textId)
{
    // The side padding is a starting value: a padding() call chained by the caller replaces it
    // whole.
    return Label(Kind::TextButton, textId, {}, theme::text::textButton).padding(theme::Units(2), 0);
}

Element TextButton(std::string literal)
{
    return Label(Kind::TextButton, -1, std::move(literal), theme::text::textButton)
        .padding(theme::Units(2), 0);
}

// Takes no size, so the content keeps theme::iconSize.
Element IconButton(IconDrawing drawing)
{
    Element button(Kind::IconButton);
    button.content.icon = std::move(drawing);
    return button;
}

// The placeholder uses the same textId slot as a label's text; the content type stays Standard
// until inputType() changes it.
Element Input(int placeholderTextId)
{
    Element input(Kind::Input);
    input.content.textId = placeholderTextId;
    return input;
}

} // namespace quorin::layout
