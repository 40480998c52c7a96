/*
 * Records what a screen design asks for: each call writes a setting into the element and returns
 * that same element, so calls chain. No node is created or touched here; the stored values wait
 * for the build. Calling a plain setting again replaces its value, while listeners, setups and
 * children pile up in call order. The returned reference points into the chain's first element, so
 * a chain begun on a temporary must be kept as an Element by value.
 */
#include "app/screens/layout/Element.h"

namespace quorin::layout {

Element& Element::name(std::string name)
{
    m_name = std::move(name);
    return *this;
}

Element& Element::width(float width)
{
    m_width = width;
    return *this;
}

Element& Element::height(float height)
{
    m_height = height;
    return *this;
}

Element& Element::size(float width, float height)
{
    m_width = width;
    m_height = height;
    return *this;
}

Element& Element::fillWidth()
{
    m_fillWidth = true;
    return *this;
}

Element& Element::fillHeight()
{
    m_fillHeight = true;
    return *this;
}

// The fill switches can be turned on but not off again: a copied element that already fills keeps
// filling.
Element& Element::fill()
{
    m_fillWidth = m_fillHeight = true;
    return *this;
}

Element& Element::grow(float weight)
{
    m_grow = weight;
    return *this;
}

Element& Element::padding(float all)
{
    m_padding = { all, all, all, all };
    return *this;
}

Element& Element::padding(float horizontal, float vertical)
{
    // The horizontal value goes into the first two members and the vertical into the last two, so
    // padding(16, 8) stores { 16, 16, 8, 8 }.
    m_padding = { horizontal, horizontal, vertical, vertical };
    return *this;
}

Element& Element::padding(engine::Padding padding)
{
    m_padding = padding;
    return *this;
}

Element& Element::spacing(float spacing)
{
    m_spacing = spacing;
    return *this;
}

Element& Element::align(Align alignment)
{
    m_align = alignment;
    return *this;
}

Element& Element::alignSelf(Align alignment)
{
    m_alignSelf = alignment;
    return *this;
}

Element& Element::offset(engine::Vec2 offset)
{
    m_offset = offset;
    return *this;
}

Element& Element::background(engine::Color colour)
{
    m_background = colour;
    return *this;
}

Element& Element::color(engine::Color colour)
{
    m_color = colour;
    return *this;
}

Element& Element::singleLine()
{
    m_singleLine = true;
    return *this;
}

Element& Element::inputType(engine::InputField::ContentType type)
{
    content.inputType = type;
    return *this;
}

Element& Element::columns(int count, float cellWidth, float cellHeight)
{
    content.columns = count;
    content.cell = { cellWidth, cellHeight };
    return *this;
}

Element& Element::hidden()
{
    m_hidden = true;
    return *this;
}

Element& Element::onClick(std::function<void()> action)
{
    m_clicks.push_back(std::move(action));
    return *this;
}

Element& Element::with(std::function<void(engine::Node&)> setup)
{
    m_setups.push_back(std::move(setup));
    return *this;
}

// The child arrives by value: passing a named element copies its whole subtree, and later changes
// to that variable don't reach the stored child.
Element& Element::add(Element child)
{
    m_children.push_back(std::move(child));
    return *this;
}

} // namespace quorin::layout
