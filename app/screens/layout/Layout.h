#pragma once

// The vocabulary screen designs are written in: a tree of elements that
// reads top-down like the screen's wireframe, built into nodes in one call.
//
//   using namespace layout;
//   Build(root,
//       Column().name("home").padding(theme::safeMargin).spacing(theme::Units(1))(
//           Input(searchPlaceholder).name("search_field").bind(access.searchInputField),
//           Text(titleText, theme::text::title).align(Align::Center),
//           Spacer(),
//           Picture(posterUrl).name("poster").size(theme::posterWidth, theme::posterHeight),
//           PrimaryButton(listenText).name("listen_button").onClick([screen] { screen->Listen(); })));
//
// A container takes its children in its own call (Row(a, b)) or, to read
// its settings first, in a call after them (Column().padding(16)(a, b)).
// A design keeps its tree indented like the screen, one element a line,
// between "clang-format off" and "on".
//
// Containers give their children their preferred size (a label its text,
// a fixed size its size) and share what is left among the children that
// grow. Sizes and styles come from the theme by name; a named node is found
// by path ("Search/column/listen_button"), an unnamed one by its kind.
// The layout only places and names things: behaviour lives in the screen's
// components, which reach the built nodes through bind().

#include "app/screens/Theme.h"
#include "app/screens/layout/Element.h"
#include "app/screens/layout/Icons.h"

#include "engine/Node.h"

#include <string>
#include <utility>

namespace quorin::layout {

template <class... Children> Element Container(Element::Kind kind, Children&&... children)
{
    Element element(kind);
    (element.add(std::forward<Children>(children)), ...);
    return element;
}

// Children top to bottom.
template <class... Children> Element Column(Children&&... children)
{
    return Container(Element::Kind::Column, std::forward<Children>(children)...);
}
// Children left to right.
template <class... Children> Element Row(Children&&... children)
{
    return Container(Element::Kind::Row, std::forward<Children>(children)...);
}
// Children on top of each other, the last on top; as large as the largest.
template <class... Children> Element Stack(Children&&... children)
{
    return Container(Element::Kind::Stack, std::forward<Children>(children)...);
}
// Children placed only by their own size, alignment and offset: for nodes
// that move (markers of a tweened bar).
template <class... Children> Element Free(Children&&... children)
{
    return Container(Element::Kind::Free, std::forward<Children>(children)...);
}
// A vertical list that scrolls (horizontal with .content.horizontal, see
// ScrollRow); it fills its container.
template <class... Children> Element ScrollList(Children&&... children)
{
    return Container(Element::Kind::ScrollList, std::forward<Children>(children)...);
}
template <class... Children> Element ScrollRow(Children&&... children)
{
    Element element = Container(Element::Kind::ScrollList, std::forward<Children>(children)...);
    element.content.horizontal = true;
    return element;
}
// Children in rows of equal cells (a catalogue's two columns), row by row
// from the top-left; set with columns().
template <class... Children> Element Grid(Children&&... children)
{
    return Container(Element::Kind::Grid, std::forward<Children>(children)...);
}
// A node of component T (a recycling list, a scroll view of the screen's
// own); it fills its container.
template <class T> Element ListOf()
{
    Element element(Element::Kind::Free);
    element.name("list").fill().with([](engine::Node& node) { node.AddComponent<T>(); });
    return element;
}

// The room left along its container's axis, or a fixed gap.
Element Spacer();
Element Spacer(float gap);
// A block that pulses in the skeleton colours, in the shape of what is
// still loading.
Element Skeleton();
// A hairline in the divider colour across its container.
Element Divider();

// A label: a numbered text in the current language, or a literal.
Element Text(int textId, theme::TextStyle style = theme::text::body);
Element Text(std::string literal, theme::TextStyle style = theme::text::body);

// A picture by URL (from the cache or the service), a pulsing skeleton
// until it arrives; without a URL the screen sets one later.
Element Picture(std::string url = {});
// An icon drawn by code in a square of `size`.
Element Icon(IconDrawing drawing, float size = theme::iconSize);

// Full width, 48 high, in the accent colour.
Element PrimaryButton(int textId);
Element PrimaryButton(std::string literal);
// A label in the accent colour that takes the tap.
Element TextButton(int textId);
Element TextButton(std::string literal);
// A drawn icon in a 48-unit square that takes the tap.
Element IconButton(IconDrawing drawing);

// A one-line text field showing its placeholder text while empty.
Element Input(int placeholderTextId);

// Builds the element as the last child of `parent`: into the parent's
// layout when it has one, filling it (or at its alignment) when it has not.
engine::Node& Build(engine::Node& parent, const Element& element);
// Builds the element on `root` itself: a template's root (a card, a list
// item) that becomes the element, to join a layout when it is placed.
void BuildOn(engine::Node& root, const Element& element);

} // namespace quorin::layout
