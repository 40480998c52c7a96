#pragma once

#include "app/screens/Theme.h"
#include "app/screens/layout/Icons.h"

#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Padding.h"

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

// One element of a screen design: its kind, its children and what its
// settings ask for. The element functions and Build are in Layout.h.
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

} // namespace quorin::layout
