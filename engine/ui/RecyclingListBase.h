#pragma once

#include "engine/ui/RecyclingListParams.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Tween.h"
#include "engine/ui/ViewsHolder.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A virtualised list on a scroll view: the content is as long as all items
// together, but only the items in the viewport have views (holders), which
// are recycled as they scroll out and others scroll in. Vertical lists run
// from the top (normalised position 1) down; horizontal ones from the left.
//
// Nothing shows until Init(). The item count changes through ResetItems,
// InsertItems and RemoveItems (ListData does this for its owner).
// RecyclingList<Params, Holder> is the typed face of this class.
class RecyclingListBase : public ScrollView {
public:
    RecyclingListBase();

    bool IsInitialized() const { return m_initialized; }
    // Lays the content out for the items and shows the visible ones.
    void Init();
    // Back to the start with every view recycled and refilled.
    void Restart();

    int GetItemsCount() const { return m_itemsCount; }
    void ResetItems(int count);
    void InsertItems(int index, int count);
    void RemoveItems(int index, int count);

    // The holders on screen, in display order.
    int VisibleItemsCount() const { return static_cast<int>(m_visible.size()); }
    ViewsHolder* GetBaseItemViewsHolder(int visibleIndex) const;
    ViewsHolder* GetBaseItemViewsHolderIfVisible(int itemIndex) const;
    // Every holder that exists, on screen or waiting for reuse.
    int holderCount() const { return static_cast<int>(m_visible.size() + m_bin.size()); }

    // Along the list's axis (vertical: 1 at the start).
    float GetNormalizedPosition() const;
    void SetNormalizedPosition(float position);
    float velocityAlongAxis() const;

    // Brings the item's point at `itemPivot` (0 its start, 1 its end) to
    // `offset` of the viewport from its start (0 the start, 1 the end), as
    // far as the content's ends allow.
    void ScrollTo(int itemIndex, float offset = 0, float itemPivot = 0);
    // The same, animated over `seconds`. A drag cuts it short.
    void SmoothScrollTo(int itemIndex, double seconds, float offset = 0, float itemPivot = 0,
        std::function<void()> onDone = {});
    bool isSmoothScrolling() const { return m_smoothScroll.active(); }
    void CancelSmoothScroll() { m_smoothScroll.Kill(); }

    void OnBeginDrag(const PointerEvent& event) override;

protected:
    virtual const RecyclingListParams& BaseParams() const = 0;
    virtual std::unique_ptr<ViewsHolder> CreateBaseViewsHolder(int itemIndex) = 0;
    virtual void UpdateBaseViewsHolder(ViewsHolder& holder) = 0;
    // A holder leaves the screen (for the bin, or to show another item).
    virtual void OnBeforeRecycleOrDisableBaseViewsHolder(ViewsHolder&, int /*newItemIndex*/) { }
    virtual void OnInitialized() { }

    void LateUpdate() override;

    Node& contentNode();

private:
    bool isVertical() const { return vertical || !horizontal; }
    float stride() const { return BaseParams().defaultItemSize + BaseParams().spacing; }
    float ItemStart(int index) const
    {
        return BaseParams().paddingStart + static_cast<float>(index) * stride();
    }
    float ContentLength() const;
    float ViewportLength() const;
    // How far the content is scrolled from its start, in content units.
    float ScrolledDistance() const;
    void SetScrolledDistance(float distance);
    float DistanceToShow(int itemIndex, float offset, float itemPivot) const;

    void LayoutContent();
    void PlaceHolder(ViewsHolder& holder) const;
    void Recycle(std::unique_ptr<ViewsHolder> holder, int newItemIndex);
    void RecycleAll();
    // Recycles what left the viewport and fills what entered it.
    void Refresh();

    std::vector<std::unique_ptr<ViewsHolder>> m_visible;
    std::vector<std::unique_ptr<ViewsHolder>> m_bin;
    int m_itemsCount { 0 };
    bool m_initialized { false };
    TweenRef m_smoothScroll;
};

} // namespace engine
