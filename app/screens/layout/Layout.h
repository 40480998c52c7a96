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
// Containers give their children their preferred size (a label its text,
// a fixed size its size) and share what is left among the children that
// grow. Sizes and styles come from the theme by name; a named node is found
// by path ("Search/column/listen_button"), an unnamed one by its kind.
// The layout only places and names things: behaviour lives in the screen's
// components, which reach the built nodes through bind().

#include "app/screens/Theme.h"
#include "app/screens/layout/Icons.h"

#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Padding.h"
#include "engine/ui/TextAlignment.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorin::layout {

// Where content sits in room it does not fill.
enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Element {
public:
    enum class Kind {
        Column,
        Row,
        Stack,
        Free,
        Spacer,
        Text,
        Picture,
        Icon,
        PrimaryButton,
        TextButton,
        IconButton,
        Input,
        ScrollList,
        Grid,
        Skeleton,
    };

    explicit Element(Kind kind)
        : m_kind(kind)
    {
    }

    // The node's name, for tests, scripts and bind(); its kind otherwise.
    Element& name(std::string name);

    // A fixed size, in canvas units.
    Element& width(float width);
    Element& height(float height);
    Element& size(float width, float height);
    // All the room its container gives across or along the axis.
    Element& fillWidth();
    Element& fillHeight();
    Element& fill();
    // A share of the room left along its container's axis (a column's
    // height, a row's width).
    Element& grow(float weight = 1);

    // Room inside a container's edges, and between its children.
    Element& padding(float all);
    Element& padding(float horizontal, float vertical);
    Element& padding(engine::Padding padding);
    Element& spacing(float spacing);
    // Where a container puts its children, or a label its lines.
    Element& align(Align alignment);
    // Where this element sits in its container, against the container's own
    // alignment.
    Element& alignSelf(Align alignment);
    // Pinned at its alignment, moved by `offset` (canvas units, y up) and
    // left alone by the layout: for nodes that tweens move.
    Element& offset(engine::Vec2 offset);

    // The element's rectangle filled behind its children; it takes the
    // pointer like any surface.
    Element& background(engine::Color colour);
    // The colour of a label or a drawn icon, over its style's.
    Element& color(engine::Color colour);
    // A label on one line, never broken to fit its width.
    Element& singleLine();
    // What a field accepts and how it shows it (a password masked).
    Element& inputType(engine::InputField::ContentType type);
    // A grid's columns and the size of each of its cells; its spacing is
    // the same both ways.
    Element& columns(int count, float cellWidth, float cellHeight);
    // Built hidden, for views that the screen shows later.
    Element& hidden();

    // What a button does when pressed; a design-time listener.
    Element& onClick(std::function<void()> action);
    // Fills `target` with the built node, or its component of type T.
    template <class T> Element& bind(engine::Handle<T>& target)
    {
        m_setups.push_back([&target](engine::Node& node) {
            if constexpr (std::is_same_v<T, engine::Node>) {
                target = node;
            } else {
                T* component = node.GetComponent<T>();
                if (!component)
                    throw std::logic_error("layout: " + node.path() + " has no component to bind");
                target = *component;
            }
        });
        return *this;
    }
    // Anything else the design sets on the built node (components of the
    // screen's behaviour).
    Element& with(std::function<void(engine::Node&)> setup);

    Element& add(Element child);
    // The container with these children after the ones it has, so that its
    // settings read before its children: Column().padding(16)(a, b, c).
    template <class... Children> Element operator()(Children&&... children) const
    {
        Element element = *this;
        (element.add(std::forward<Children>(children)), ...);
        return element;
    }

    // Filled in by the element functions below.
    struct Content {
        std::string literal;
        int textId { -1 };
        theme::TextStyle style {};
        std::string url;
        IconDrawing icon;
        float iconSize { theme::iconSize };
        // A spacer's fixed gap; negative for one that grows.
        float gap { -1 };
        engine::InputField::ContentType inputType { engine::InputField::ContentType::Standard };
        int columns { 2 };
        engine::Vec2 cell { theme::posterWidth, theme::posterHeight };
        bool horizontal { false };
    };
    Content content;

private:
    friend engine::Node& Build(engine::Node& parent, const Element& element);
    // Builds the element on `root` itself: a template's root (a card, a list
    // item) that becomes the element, to join a layout when it is placed.
    void BuildOn(engine::Node& root, const Element& element);
    friend class Builder;

    Kind m_kind;
    std::string m_name;
    std::vector<Element> m_children;
    std::optional<float> m_width;
    std::optional<float> m_height;
    bool m_fillWidth { false };
    bool m_fillHeight { false };
    float m_grow { 0 };
    engine::Padding m_padding {};
    float m_spacing { 0 };
    std::optional<Align> m_align;
    std::optional<Align> m_alignSelf;
    std::optional<engine::Vec2> m_offset;
    std::optional<engine::Color> m_background;
    std::optional<engine::Color> m_color;
    bool m_hidden { false };
    bool m_singleLine { false };
    std::vector<std::function<void()>> m_clicks;
    std::vector<std::function<void(engine::Node&)>> m_setups;
};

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
