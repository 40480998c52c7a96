/*
 * Shows a long list with few views by working out which items overlap the viewport and giving only
 * those a holder. Changes of count, jumps and frame updates end in Refresh, which moves holders
 * between m_visible and m_bin and fills the ones that start showing an item. Before Init, changes
 * only adjust the count, since Refresh does nothing until m_initialized is set. Item positions are
 * computed from one common size, so an index converts to a distance, and back, without measuring
 * views.
 */
#include "engine/ui/RecyclingListBase.h"

#include "engine/ui/RectGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

RecyclingListBase::RecyclingListBase()
{
    horizontal = false;
    vertical = true;
}

Node& RecyclingListBase::contentNode()
{
    // The node is made on first need, and again if the earlier one is gone.
    if (Node* existing = content.getIfAlive())
        return *existing;
    Node& created = viewportNode().AddChild("Content");
    content = created;
    return created;
}

float RecyclingListBase::ContentLength() const
{
    const RecyclingListParams& params = BaseParams();
    // Spacing lies only between items: 5 items of 100 with spacing 10 take 540. The max keeps an
    // empty list from subtracting one spacing.
    const float items = static_cast<float>(m_itemsCount) * params.defaultItemSize
        + static_cast<float>(std::max(0, m_itemsCount - 1)) * params.spacing;
    return params.paddingStart + items + params.paddingEnd;
}

float RecyclingListBase::ViewportLength() const
{
    const Vec2 size = RectSize(viewportNode());
    return isVertical() ? size.y : size.x;
}

float RecyclingListBase::ScrolledDistance() const
{
    const Node* moving = content.getIfAlive();
    if (!moving)
        return 0;
    const Rect view = WorldRect(viewportNode());
    const Rect list = WorldRect(*moving);
    const Vec2 scale = ContentScale();
    // Scrolling down a vertical list moves the content up, so its top rises above the viewport's
    // top: 650 against 500 at scale 1 is a distance of 150. A horizontal list moves left, hence
    // the reversed subtraction.
    return isVertical() ? (list.yMax - view.yMax) / scale.y : (view.xMin - list.xMin) / scale.x;
}

void RecyclingListBase::SetScrolledDistance(float distance)
{
    Node* moving = content.getIfAlive();
    if (!moving)
        return;
    // Only the difference is applied, so the result doesn't depend on what position the content's
    // anchors take as zero.
    const float change = distance - ScrolledDistance();
    if (isVertical())
        moving->rect().position.y += change;
    else
        moving->rect().position.x -= change;
}

float RecyclingListBase::DistanceToShow(int itemIndex, float offset, float itemPivot) const
{
    // With items of 100, no spacing or padding and a viewport of 400, centring item 5 (offset and
    // pivot 0.5) gives 500 + 50 - 200 = 350.
    const float wanted
        = ItemStart(itemIndex) + itemPivot * BaseParams().defaultItemSize - offset * ViewportLength();
    // Content shorter than the viewport gives 0, which also keeps the clamp's bounds in order.
    const float farthest = std::max(0.0f, ContentLength() - ViewportLength());
    return std::clamp(wanted, 0.0f, farthest);
}

void RecyclingListBase::LayoutContent()
{
    RectTransform& rect = contentNode().rect();
    if (isVertical()) {
        rect.anchorMin = { 0, 1 };
        rect.anchorMax = { 1, 1 };
        rect.pivot = { 0.5f, 1 };
        rect.size = { 0, ContentLength() };
        // Only the position across the axis is reset. The one along it is the scroll position and
        // must survive a change of item count. The pivot sits at the list's start, so a new length
        // extends the far end.
        rect.position.x = 0;
    } else {
        rect.anchorMin = { 0, 0 };
        rect.anchorMax = { 0, 1 };
        rect.pivot = { 0, 0.5f };
        rect.size = { ContentLength(), 0 };
        rect.position.y = 0;
    }
}

void RecyclingListBase::PlaceHolder(ViewsHolder& holder) const
{
    Node* root = holder.root.getIfAlive();
    if (!root)
        return;
    RectTransform& rect = root->rect();
    const float start = ItemStart(holder.itemIndex);
    const float length = BaseParams().defaultItemSize;
    if (isVertical()) {
        rect.anchorMin = { 0, 1 };
        rect.anchorMax = { 1, 1 };
        rect.pivot = { 0.5f, 1 };
        // Negative because y runs up while the items run down from the content's top.
        rect.position = { 0, -start };
        rect.size = { 0, length };
    } else {
        rect.anchorMin = { 0, 0 };
        rect.anchorMax = { 0, 1 };
        rect.pivot = { 0, 0.5f };
        rect.position = { start, 0 };
        rect.size = { length, 0 };
    }
}

void RecyclingListBase::Init()
{
    RecycleAll();
    LayoutContent();
    // Set before Refresh, which would otherwise return at once. OnInitialized comes last, when the
    // first holders are already in place.
    m_initialized = true;
    Refresh();
    OnInitialized();
}

void RecyclingListBase::Restart()
{
    CancelSmoothScroll();
    StopMovement();
    RecycleAll();
    LayoutContent();
    SetScrolledDistance(0);
    // A restart before the first Init becomes that Init, so OnInitialized is still called.
    if (!m_initialized) {
        Init();
        return;
    }
    Refresh();
}

void RecyclingListBase::ResetItems(int count)
{
    m_itemsCount = std::max(0, count);
    // Emptying the screen makes Refresh fill every shown item again, even where an index is
    // unchanged but its data is not.
    RecycleAll();
    if (!m_initialized)
        return;
    LayoutContent();
    Refresh();
}

void RecyclingListBase::InsertItems(int index, int count)
{
    index = std::clamp(index, 0, m_itemsCount);
    if (count <= 0)
        return;
    m_itemsCount += count;
    // The items from `index` on moved down; their views go with them.
    for (auto& holder : m_visible)
        if (holder->itemIndex >= index)
            holder->itemIndex += count;
    if (!m_initialized)
        return;
    LayoutContent();
    Refresh();
}

void RecyclingListBase::RemoveItems(int index, int count)
{
    if (index < 0 || index >= m_itemsCount || count <= 0)
        return;
    count = std::min(count, m_itemsCount - index);
    m_itemsCount -= count;
    std::vector<std::unique_ptr<ViewsHolder>> kept;
    for (auto& holder : m_visible) {
        // Removing 2 items from index 3 turns item 5 into item 3, sends the views of 3 and 4 to
        // the bin and leaves lower ones alone. Survivors keep their contents, as only their index
        // changes.
        if (holder->itemIndex >= index + count) {
            holder->itemIndex -= count;
            kept.push_back(std::move(holder));
        } else if (holder->itemIndex >= index) {
            Recycle(std::move(holder), -1);
        } else {
            kept.push_back(std::move(holder));
        }
    }
    m_visible = std::move(kept);
    if (!m_initialized)
        return;
    LayoutContent();
    // A shorter list may end above the viewport's end.
    SetScrolledDistance(std::min(ScrolledDistance(), std::max(0.0f, ContentLength() - ViewportLength())));
    Refresh();
}

ViewsHolder* RecyclingListBase::GetBaseItemViewsHolder(int visibleIndex) const
{
    if (visibleIndex < 0 || visibleIndex >= VisibleItemsCount())
        return nullptr;
    return m_visible[static_cast<std::size_t>(visibleIndex)].get();
}

ViewsHolder* RecyclingListBase::GetBaseItemViewsHolderIfVisible(int itemIndex) const
{
    // Gives null for an item that exists but has no view at the moment.
    for (const auto& holder : m_visible)
        if (holder->itemIndex == itemIndex)
            return holder.get();
    return nullptr;
}

float RecyclingListBase::GetNormalizedPosition() const
{
    return isVertical() ? verticalNormalizedPosition() : horizontalNormalizedPosition();
}

void RecyclingListBase::SetNormalizedPosition(float position)
{
    if (isVertical())
        SetVerticalNormalizedPosition(position);
    else
        SetHorizontalNormalizedPosition(position);
    Refresh();
}

float RecyclingListBase::velocityAlongAxis() const
{
    return isVertical() ? velocity().y : velocity().x;
}

void RecyclingListBase::ScrollTo(int itemIndex, float offset, float itemPivot)
{
    // A running animation would overwrite the new distance at its next step, so it ends first.
    CancelSmoothScroll();
    StopMovement();
    SetScrolledDistance(DistanceToShow(itemIndex, offset, itemPivot));
    Refresh();
}

void RecyclingListBase::SmoothScrollTo(
    int itemIndex, double seconds, float offset, float itemPivot, std::function<void()> onDone)
{
    CancelSmoothScroll();
    StopMovement();
    const Handle<RecyclingListBase> self(*this);
    // Start and target are computed once, so items inserted during the animation don't shift where
    // it ends.
    m_smoothScroll = Tween::Value(
        node(), ScrolledDistance(), DistanceToShow(itemIndex, offset, itemPivot), seconds, Ease::OutQuad,
        [self](float distance) {
            self->StopMovement();
            self->SetScrolledDistance(distance);
            self->Refresh();
        },
        std::move(onDone));
}

void RecyclingListBase::OnBeginDrag(const PointerEvent& event)
{
    CancelSmoothScroll();
    ScrollView::OnBeginDrag(event);
}

void RecyclingListBase::LateUpdate()
{
    // The base class goes first, so that Refresh picks the items for the position it leaves
    // behind.
    ScrollView::LateUpdate();
    if (m_initialized)
        Refresh();
}

void RecyclingListBase::Recycle(std::unique_ptr<ViewsHolder> holder, int newItemIndex)
{
    // The hook runs while the holder still has its old index and its node has not yet been
    // switched off here. The callers in this class pass -1, meaning no next item is known.
    OnBeforeRecycleOrDisableBaseViewsHolder(*holder, newItemIndex);
    if (Node* root = holder->root.getIfAlive())
        root->SetActive(false);
    m_bin.push_back(std::move(holder));
}

void RecyclingListBase::RecycleAll()
{
    // m_visible is emptied before the hooks run, so the loop works on its own vector.
    for (auto& holder : std::exchange(m_visible, {}))
        Recycle(std::move(holder), -1);
}

void RecyclingListBase::Refresh()
{
    if (!m_initialized || !content.alive())
        return;
    const float length = BaseParams().defaultItemSize;
    const float from = ScrolledDistance();
    const float to = from + ViewportLength();
    int first = 0;
    int last = -1;
    // With no items or no positive stride the range stays 0..-1, so nothing is shown and the
    // divisions below are never reached.
    if (m_itemsCount > 0 && stride() > 0) {
        first = std::clamp(
            static_cast<int>(std::floor((from - BaseParams().paddingStart) / stride())), 0, m_itemsCount - 1);
        last = std::clamp(
            static_cast<int>(std::floor((to - BaseParams().paddingStart) / stride())), 0, m_itemsCount - 1);
        // The floor also counts the gap after an item. With size 100, spacing 10 and a distance of
        // 215 it gives item 1, which ended at 210, so the range starts at 2.
        if (ItemStart(first) + length <= from)
            ++first;
        // An item that starts exactly at the viewport's end isn't visible. If the view lies wholly
        // before the first item, this leaves last at -1 and the range empty.
        if (ItemStart(last) >= to)
            --last;
    }

    std::vector<std::unique_ptr<ViewsHolder>> staying;
    for (auto& holder : m_visible) {
        // A holder whose node was destroyed elsewhere can't be reused, so it is dropped without
        // the recycle hook.
        const bool gone = !holder->root.alive();
        if (gone)
            continue;
        if (holder->itemIndex < first || holder->itemIndex > last)
            Recycle(std::move(holder), -1);
        else
            staying.push_back(std::move(holder));
    }
    // The loop below matches holders to indices in a single pass, which needs them in ascending
    // order.
    std::sort(staying.begin(), staying.end(),
        [](const auto& a, const auto& b) { return a->itemIndex < b->itemIndex; });

    std::vector<std::unique_ptr<ViewsHolder>> shown;
    std::size_t next = 0;
    for (int index = first; index <= last; ++index) {
        if (next < staying.size() && staying[next]->itemIndex == index) {
            shown.push_back(std::move(staying[next++]));
            // Placed again because an insert or removal may have changed its index, but not
            // refilled, since it still shows the same item.
            PlaceHolder(*shown.back());
            continue;
        }
        std::unique_ptr<ViewsHolder> holder;
        // Holders that left the screen in this pass are already in the bin and are taken first.
        // Those with a dead node are discarded on the way.
        while (!m_bin.empty() && !holder) {
            holder = std::move(m_bin.back());
            m_bin.pop_back();
            if (!holder->root.alive())
                holder.reset();
        }
        if (holder) {
            // The index must be set before placing and filling, as PlaceHolder computes the
            // position from it.
            holder->itemIndex = index;
            holder->root->SetActive(true);
        } else {
            holder = CreateBaseViewsHolder(index);
            holder->itemIndex = index;
        }
        shown.push_back(std::move(holder));
        PlaceHolder(*shown.back());
        UpdateBaseViewsHolder(*shown.back());
    }
    m_visible = std::move(shown);

    // Trimmed only after filling, so that reuse comes before destruction. A negative capacity
    // counts as 0.
    const auto capacity = static_cast<std::size_t>(std::max(0, BaseParams().recycleBinCapacity));
    while (m_bin.size() > capacity) {
        if (Node* root = m_bin.back()->root.getIfAlive())
            root->Destroy();
        m_bin.pop_back();
    }
}

} // namespace engine
