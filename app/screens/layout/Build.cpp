#include "app/screens/layout/Layout.h"

#include "app/l10n/TextComponent.h"
#include "app/screens/layout/RemotePicture.h"
#include "app/ui/widgets/SkeletHelper.h"

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/OverlayLayout.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"

namespace quorin::layout {

using Kind = Element::Kind;

namespace {

engine::TextAlignment ToTextAlignment(Align alignment)
{
    return static_cast<engine::TextAlignment>(static_cast<int>(alignment));
}

// The point of a rectangle an alignment names: 0,0 bottom left, 1,1 top right.
engine::Vec2 AnchorOf(Align alignment)
{
    const engine::TextAlignment text = ToTextAlignment(alignment);
    return { engine::HorizontalFraction(text), 1 - engine::VerticalFraction(text) };
}

const char* DefaultName(Kind kind)
{
    switch (kind) {
    case Kind::Column:
        return "column";
    case Kind::Row:
        return "row";
    case Kind::Stack:
        return "stack";
    case Kind::Free:
        return "free";
    case Kind::Spacer:
        return "spacer";
    case Kind::Text:
        return "text";
    case Kind::Picture:
        return "picture";
    case Kind::Icon:
        return "icon";
    case Kind::PrimaryButton:
    case Kind::TextButton:
    case Kind::IconButton:
        return "button";
    case Kind::Input:
        return "input";
    case Kind::ScrollList:
        return "list";
    case Kind::Grid:
        return "grid";
    case Kind::Skeleton:
        return "skeleton";
    }
    return "node";
}

// The axis of the layout the parent gives its children, if any.
std::optional<engine::Axis> AxisOfParent(const engine::Node& parent)
{
    if (parent.GetComponent<engine::VerticalLayout>())
        return engine::Axis::Vertical;
    if (parent.GetComponent<engine::HorizontalLayout>())
        return engine::Axis::Horizontal;
    return std::nullopt;
}

engine::Text& AddLabel(
    engine::Node& node, const Element::Content& content, std::optional<engine::Color> colour)
{
    auto& label = node.AddComponent<engine::Text>();
    label.fontSize = content.style.size;
    label.bold = content.style.bold;
    label.color = colour.value_or(content.style.color);
    label.raycastTarget = false;
    if (content.textId >= 0)
        node.AddComponent<TextComponent>().TextID = content.textId;
    else
        label.text = content.literal;
    return label;
}

// A block in the shape of what will arrive, pulsing until it does.
void AddSkeleton(engine::Node& node)
{
    auto& image = node.AddComponent<engine::Image>();
    image.color = theme::skeletonLow;
    image.raycastTarget = false;
    auto& skeleton = node.AddComponent<SkeletHelper>();
    skeleton.first = theme::skeletonLow;
    skeleton.second = theme::skeletonHigh;
    // Along the whole way from one colour to the other, not half.
    skeleton.duration = 1;
}

engine::Node& AddFilling(engine::Node& parent, const std::string& name)
{
    engine::Node& child = parent.AddChild(name);
    engine::StretchToParent(child);
    return child;
}

// A container's own layout group, set up so that its children get their
// preferred sizes and the flexible ones share the rest.
void AddLinearLayout(
    engine::Node& node, Kind kind, engine::Padding padding, float spacing, std::optional<Align> alignment)
{
    engine::LinearLayout* layout = nullptr;
    if (kind == Kind::Column)
        layout = &node.AddComponent<engine::VerticalLayout>();
    else
        layout = &node.AddComponent<engine::HorizontalLayout>();
    layout->childControlWidth = layout->childControlHeight = true;
    layout->padding = padding;
    layout->spacing = spacing;
    layout->childAlignment = ToTextAlignment(alignment.value_or(Align::TopLeft));
}

} // namespace

// Turns one element into nodes under a parent whose layout (if any) it
// knows, so that grow and spacers can follow the parent's axis.
class Builder {
    // What an element asks of its container, with its kind's defaults.
    struct Asks {
        std::optional<float> width;
        std::optional<float> height;
        bool fillWidth { false };
        bool fillHeight { false };
        float grow { 0 };
    };

public:
    static engine::Node& Build(engine::Node& parent, const Element& element)
    {
        engine::Node& node
            = parent.AddChild(element.m_name.empty() ? DefaultName(element.m_kind) : element.m_name);
        Fill(node, element, &parent);
        return node;
    }

    // A template's root is the element itself; where it will sit is not
    // known yet.
    static void BuildOn(engine::Node& node, const Element& element)
    {
        if (!element.m_name.empty())
            node.SetName(element.m_name);
        Fill(node, element, nullptr);
    }

private:
    static void Fill(engine::Node& node, const Element& element, const engine::Node* parent)
    {
        BuildKind(node, element);
        if (element.m_background)
            Paint(node, *element.m_background);
        Size(node, element, parent);
        for (const Element& child : element.m_children)
            Build(ContentOf(node, element), child);
        for (const auto& action : element.m_clicks) {
            auto* button = node.GetComponent<engine::Button>();
            if (!button)
                throw std::logic_error("layout: " + node.name() + " is not a button and cannot be clicked");
            button->onClick.AddDesignListener(action);
        }
        for (const auto& setup : element.m_setups)
            setup(node);
        if (element.m_hidden)
            node.SetActive(false);
    }

    // Where an element's children go: a list's content, else the node.
    static engine::Node& ContentOf(engine::Node& node, const Element& element)
    {
        if (element.m_kind == Kind::ScrollList)
            return *node.Find("content");
        return node;
    }

    static void BuildKind(engine::Node& node, const Element& element)
    {
        const Element::Content& content = element.content;
        switch (element.m_kind) {
        case Kind::Column:
        case Kind::Row:
            AddLinearLayout(node, element.m_kind, element.m_padding, element.m_spacing, element.m_align);
            break;
        case Kind::Stack:
        case Kind::PrimaryButton:
        case Kind::TextButton:
        case Kind::IconButton: {
            auto& overlay = node.AddComponent<engine::OverlayLayout>();
            overlay.padding = element.m_padding;
            overlay.childAlignment = ToTextAlignment(
                element.m_align.value_or(element.m_kind == Kind::Stack ? Align::TopLeft : Align::Center));
            BuildButton(node, element);
            break;
        }
        case Kind::Free:
        case Kind::Spacer:
            break;
        case Kind::Text: {
            engine::Text& label = AddLabel(node, content, element.m_color);
            label.alignment = ToTextAlignment(element.m_align.value_or(Align::TopLeft));
            label.wrap = !element.m_singleLine;
            break;
        }
        case Kind::Picture:
            AddSkeleton(node);
            node.AddComponent<RemotePicture>().SetUrl(content.url);
            break;
        case Kind::Skeleton:
            AddSkeleton(node);
            break;
        case Kind::Grid: {
            auto& grid = node.AddComponent<engine::GridLayout>();
            grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
            grid.constraintCount = content.columns;
            grid.cellSize = content.cell;
            grid.spacing = { element.m_spacing, element.m_spacing };
            grid.padding = element.m_padding;
            grid.childAlignment = ToTextAlignment(element.m_align.value_or(Align::TopLeft));
            break;
        }
        case Kind::Icon:
            DrawIcon(node, content, element.m_color.value_or(theme::textPrimary));
            break;
        case Kind::Input:
            BuildInput(node, content);
            break;
        case Kind::ScrollList:
            BuildScrollList(node, element);
            break;
        }
    }

    // The node's own rectangle in a colour; like any surface it takes the
    // pointer, so taps do not fall through it.
    static void Paint(engine::Node& node, engine::Color colour)
    {
        auto* image = node.GetComponent<engine::Image>();
        if (!image)
            image = &node.AddComponent<engine::Image>();
        image->color = colour;
    }

    static void DrawIcon(engine::Node& node, const Element::Content& content, engine::Color colour)
    {
        engine::Node& box = AddFilling(node, "drawing");
        if (content.icon)
            content.icon(box, content.iconSize, colour);
    }

    static void BuildButton(engine::Node& node, const Element& element)
    {
        const Element::Content& content = element.content;
        switch (element.m_kind) {
        case Kind::PrimaryButton:
            node.AddComponent<engine::Image>().color = theme::accent;
            break;
        case Kind::TextButton:
        case Kind::IconButton:
            // The whole button takes the tap, not only its glyphs.
            node.AddComponent<engine::Image>().color = theme::invisible;
            break;
        default:
            return;
        }
        node.AddComponent<engine::Button>();
        if (element.m_kind == Kind::IconButton) {
            engine::Node& icon = node.AddChild("icon");
            auto& size = icon.AddComponent<engine::LayoutElement>();
            size.preferredWidth = size.preferredHeight = content.iconSize;
            DrawIcon(icon, content, element.m_color.value_or(theme::textPrimary));
            return;
        }
        engine::Node& label = node.AddChild("label");
        AddLabel(label, content, element.m_color).alignment = engine::TextAlignment::MiddleCenter;
    }

    static void BuildInput(engine::Node& node, const Element::Content& content)
    {
        node.AddComponent<engine::Image>().color = theme::raisedSurface;
        auto& field = node.AddComponent<engine::InputField>();
        const engine::Padding inset { theme::inputInset, theme::inputInset, 0, 0 };

        engine::Node& placeholder = AddFilling(node, "placeholder");
        placeholder.rect().size = { -inset.left - inset.right, 0 };
        Element::Content hint = content;
        hint.style = theme::text::bodySecondary;
        AddLabel(placeholder, hint, std::nullopt).alignment = engine::TextAlignment::MiddleLeft;

        engine::Node& text = AddFilling(node, "text");
        text.rect().size = placeholder.rect().size;
        Element::Content typed;
        typed.style = theme::text::body;
        engine::Text& label = AddLabel(text, typed, std::nullopt);
        label.alignment = engine::TextAlignment::MiddleLeft;
        label.wrap = false;

        field.textComponent = label;
        field.placeholder = placeholder;
        field.contentType = content.inputType;
    }

    static void BuildScrollList(engine::Node& node, const Element& element)
    {
        // Scrolls on one axis only; the viewport is the list's own node.
        auto& scroll = node.AddComponent<engine::ScrollView>();
        const bool horizontal = element.content.horizontal;
        scroll.horizontal = horizontal;
        scroll.vertical = !horizontal;
        // Takes drags anywhere in the viewport, between items too.
        node.AddComponent<engine::Image>().color = theme::invisible;

        engine::Node& content = node.AddChild("content");
        auto& rect = content.rect();
        if (horizontal) {
            rect.anchorMin = { 0, 0 };
            rect.anchorMax = { 0, 1 };
            rect.pivot = { 0, 0.5f };
        } else {
            rect.anchorMin = { 0, 1 };
            rect.anchorMax = { 1, 1 };
            rect.pivot = { 0.5f, 1 };
        }
        rect.position = {};
        rect.size = {};
        AddLinearLayout(content, horizontal ? Kind::Row : Kind::Column, element.m_padding, element.m_spacing,
            element.m_align);
        // Items of a vertical list are as wide as it, those of a row as high.
        auto& items = *content.GetComponent<engine::LinearLayout>();
        (horizontal ? items.childForceExpandHeight : items.childForceExpandWidth) = true;
        auto& fitter = content.AddComponent<engine::ContentSizeFitter>();
        (horizontal ? fitter.horizontalFit : fitter.verticalFit)
            = engine::ContentSizeFitter::FitMode::PreferredSize;
        scroll.content = content;
    }

    // What the element asks of its container: fixed sizes, growth along a
    // column's or row's axis, filling, its own alignment. Outside a layout
    // (or pinned by an offset) the same asks become anchors.
    static void Size(engine::Node& node, const Element& element, const engine::Node* parent)
    {
        Asks asks = AsksOf(element);
        if (!parent) {
            AskOfAnyLayout(node, asks);
            return;
        }
        const bool inLayout = parent->GetComponent<engine::LayoutGroup>() != nullptr;
        if (!inLayout || element.m_offset) {
            Pin(node, element, asks);
            if (inLayout)
                node.AddComponent<engine::LayoutElement>().ignoreLayout = true;
            return;
        }
        const std::optional<engine::Axis> axis = AxisOfParent(*parent);
        if (element.m_kind == Kind::Spacer && element.content.gap >= 0) {
            if (axis == engine::Axis::Vertical)
                asks.height = element.content.gap;
            else if (axis == engine::Axis::Horizontal)
                asks.width = element.content.gap;
        } else if (element.m_kind == Kind::Spacer && asks.grow == 0) {
            asks.grow = 1;
        }
        float flexibleWidth = asks.fillWidth ? 1.0f : 0.0f;
        float flexibleHeight = asks.fillHeight ? 1.0f : 0.0f;
        if (axis == engine::Axis::Vertical)
            flexibleHeight = std::max(flexibleHeight, asks.grow);
        else if (axis == engine::Axis::Horizontal)
            flexibleWidth = std::max(flexibleWidth, asks.grow);
        if (!asks.width && !asks.height && flexibleWidth == 0 && flexibleHeight == 0 && !element.m_alignSelf)
            return;
        auto& layoutElement = AskLayout(node, asks, { flexibleWidth, flexibleHeight });
        if (element.m_alignSelf)
            layoutElement.alignSelf = ToTextAlignment(*element.m_alignSelf);
    }

    // For a template's root: its fixed size as its rectangle, and all its
    // asks for whichever layout it joins (growth counts on both axes).
    static void AskOfAnyLayout(engine::Node& node, const Asks& asks)
    {
        AskLayout(node, asks, { asks.fillWidth ? 1.0f : asks.grow, asks.fillHeight ? 1.0f : asks.grow });
    }

    // Fixed sizes become the rectangle's and what the layout is asked for.
    static engine::LayoutElement& AskLayout(engine::Node& node, const Asks& asks, engine::Vec2 flexible)
    {
        auto& layoutElement = node.AddComponent<engine::LayoutElement>();
        if (asks.width) {
            layoutElement.preferredWidth = *asks.width;
            node.rect().size.x = *asks.width;
        }
        if (asks.height) {
            layoutElement.preferredHeight = *asks.height;
            node.rect().size.y = *asks.height;
        }
        layoutElement.flexibleWidth = flexible.x;
        layoutElement.flexibleHeight = flexible.y;
        return layoutElement;
    }

    // The element's own asks with the defaults of its kind: buttons and
    // fields are as high as the theme says and primary ones as wide as
    // their container, icons square, lists fill.
    static Asks AsksOf(const Element& element)
    {
        Asks asks { element.m_width, element.m_height, element.m_fillWidth, element.m_fillHeight,
            element.m_grow };
        switch (element.m_kind) {
        case Kind::Icon:
            if (!asks.width && !asks.height)
                asks.width = asks.height = element.content.iconSize;
            break;
        case Kind::IconButton:
            asks.width = asks.width.value_or(theme::iconButtonSize);
            asks.height = asks.height.value_or(theme::iconButtonSize);
            break;
        case Kind::PrimaryButton:
        case Kind::Input:
            asks.height = asks.height.value_or(
                element.m_kind == Kind::Input ? theme::inputHeight : theme::buttonHeight);
            asks.fillWidth = asks.fillWidth || !asks.width;
            break;
        case Kind::TextButton:
            asks.height = asks.height.value_or(theme::buttonHeight);
            break;
        case Kind::ScrollList:
            if (!asks.width && !asks.height)
                asks.fillWidth = asks.fillHeight = true;
            break;
        default:
            break;
        }
        return asks;
    }

    // Outside a layout: a fixed size sits at the element's own alignment
    // (the centre unless told), moved by its offset; an axis without one
    // is filled.
    static void Pin(engine::Node& node, const Element& element, const Asks& asks)
    {
        const bool fixedWidth = asks.width && !asks.fillWidth;
        const bool fixedHeight = asks.height && !asks.fillHeight;
        const engine::Vec2 anchor = AnchorOf(element.m_alignSelf.value_or(Align::Center));
        engine::RectTransform& rect = node.rect();
        rect.anchorMin = { fixedWidth ? anchor.x : 0, fixedHeight ? anchor.y : 0 };
        rect.anchorMax = { fixedWidth ? anchor.x : 1, fixedHeight ? anchor.y : 1 };
        rect.pivot = anchor;
        rect.position = element.m_offset.value_or(engine::Vec2 {});
        rect.size = { fixedWidth ? *asks.width : 0, fixedHeight ? *asks.height : 0 };
    }
};

engine::Node& Build(engine::Node& parent, const Element& element)
{
    return Builder::Build(parent, element);
}

void BuildOn(engine::Node& root, const Element& element)
{
    Builder::BuildOn(root, element);
}

} // namespace quorin::layout
