/*
 * Keeps the index of the chosen option and, while open, two nodes under the topmost ancestor: a
 * transparent blocker stretched over it, and the list with one row per option. A click on the
 * control toggles them. A click on the blocker or on a row ends in Hide, and a row then hands its
 * index to Select, which clamps the value and raises the event. Whether the dropdown is open is
 * not stored apart: it follows from the handle to the list.
 */
#include "engine/ui/Dropdown.h"

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/Screen.h"

#include <algorithm>

namespace engine {
namespace {

Node& SceneRootOf(Node& node)
{
    Node* top = &node;
    while (top->parent())
        top = top->parent();
    return *top;
}

// Places `node` (a child of `root`) on the canvas box `box`.
void PlaceOnCanvas(Node& node, Node& root, const Rect& box)
{
    const Rect rootBox = WorldRect(root);
    PlaceAt(node, { 0, 0 }, box.min() - rootBox.min(), box.size());
}

} // namespace

void Dropdown::AddOptions(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        options.push_back({ text, nullptr });
    RefreshShownValue();
}

void Dropdown::ClearOptions()
{
    // The value returns to 0 without raising onValueChanged, even if another option was chosen.
    options.clear();
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue()
{
    if (Text* caption = captionText.getIfAlive())
        caption->text = m_value >= 0 && m_value < static_cast<int>(options.size())
            ? options[static_cast<std::size_t>(m_value)].text
            : "";
}

void Dropdown::Select(int value, bool notify)
{
    // The inner max keeps the upper bound at 0 when there are no options, as clamp needs low <=
    // high. With 3 options a value of 7 becomes 2.
    value = std::clamp(value, 0, std::max(0, static_cast<int>(options.size()) - 1));
    const bool changed = value != m_value;
    m_value = value;
    RefreshShownValue();
    if (changed && notify)
        onValueChanged.Invoke(m_value);
}

void Dropdown::OnPointerClick(const PointerEvent&)
{
    if (!IsInteractable())
        return;
    if (isExpanded())
        Hide();
    else
        Show();
}

std::vector<Node*> Dropdown::rows() const
{
    Node* list = m_list.getIfAlive();
    return list ? list->children() : std::vector<Node*> {};
}

void Dropdown::BuildRow(Node& row, int option)
{
    const Handle<Dropdown> self(*this);
    if (itemTemplate) {
        itemTemplate(row);
    } else {
        row.AddComponent<Image>().color = listColor;
        Node& label = row.AddChild("label");
        StretchToParent(label);
        label.rect().size = { -32, 0 };
        auto& text = label.AddComponent<Text>();
        text.alignment = TextAlignment::MiddleLeft;
        text.color = textColor;
        text.raycastTarget = false;
    }
    if (Text* text = row.GetComponentInChildren<Text>(true)) {
        text->text = options[static_cast<std::size_t>(option)].text;
        text->bold = option == m_value;
    }
    // A pointer lands on graphics, so a row whose template put no Image on the row node itself
    // gets one here.
    if (!row.GetComponent<Image>())
        row.AddComponent<Image>().color = listColor;
    // Closes before setting the value, so listeners of onValueChanged already find the dropdown
    // collapsed.
    row.AddComponent<Button>().onClick.Add([self, option] {
        self->Hide();
        self->SetValue(option);
    });
}

void Dropdown::Show()
{
    if (isExpanded() || options.empty())
        return;
    Node& root = SceneRootOf(node());
    // Everywhere around the list: a press there closes it.
    Node& blocker = root.AddChild(node().name() + " Blocker");
    StretchToParent(blocker);
    blocker.AddComponent<Image>().color = { 0, 0, 0, 0 };
    const Handle<Dropdown> self(*this);
    blocker.AddComponent<Button>().onClick.Add([self] { self->Hide(); });
    m_blocker = blocker;

    const Rect own = WorldRect(node());
    const float height = itemHeight * static_cast<float>(options.size());
    // Goes above only if the list would cross the bottom edge and fits above. A control from y 100
    // to 148 with 5 rows of 48 needs 240: 100 - 240 is below 0, so it opens upwards if the screen
    // is at least 388 high.
    const bool roomBelow = own.yMin - height >= 0 || own.yMax + height > Screen::size().y;
    const Rect box = roomBelow ? Rect { own.xMin, own.yMin - height, own.xMax, own.yMin }
                               : Rect { own.xMin, own.yMax, own.xMax, own.yMax + height };
    Node& list = root.AddChild(node().name() + " List");
    PlaceOnCanvas(list, root, box);
    m_list = list;
    for (int option = 0; option < static_cast<int>(options.size()); ++option) {
        Node& row = list.AddChild("Item " + std::to_string(option));
        // Hung from the list's top edge and spanning its width. At a height of 48, row 2 starts 96
        // below the top.
        row.rect().anchorMin = { 0, 1 };
        row.rect().anchorMax = { 1, 1 };
        row.rect().pivot = { 0.5f, 1 };
        row.rect().position = { 0, -itemHeight * static_cast<float>(option) };
        row.rect().size = { 0, itemHeight };
        BuildRow(row, option);
    }
}

void Dropdown::Hide()
{
    if (Node* list = m_list.getIfAlive())
        list->Destroy();
    if (Node* blocker = m_blocker.getIfAlive())
        blocker->Destroy();
    // Cleared here so that isExpanded is false as soon as Hide returns, and Show can build a new
    // list.
    m_list.reset();
    m_blocker.reset();
}

} // namespace engine
