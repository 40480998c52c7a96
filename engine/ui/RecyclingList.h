#pragma once

#include "engine/ui/RecyclingListBase.h"

#include <memory>

namespace engine {

// The typed recycling list: `Params` carries the item template and sizes
// (and whatever the list adds), `Holder` is the item view. A list derives
// from it and says how to make a holder and how to fill one:
//
//   class Timeline : public RecyclingList<MyParams, ProductHolder> {
//       std::unique_ptr<ProductHolder> CreateViewsHolder(int index) override
//       { return MakeHolderFromTemplate(index); }
//       void UpdateViewsHolder(ProductHolder& holder) override { ... }
//   };
template <class TParams = RecyclingListParams, class Holder = ViewsHolder>
class RecyclingList : public RecyclingListBase {
public:
    TParams Params {};

    Holder* GetItemViewsHolder(int visibleIndex) const
    {
        return static_cast<Holder*>(GetBaseItemViewsHolder(visibleIndex));
    }
    Holder* GetItemViewsHolderIfVisible(int itemIndex) const
    {
        return static_cast<Holder*>(GetBaseItemViewsHolderIfVisible(itemIndex));
    }

protected:
    virtual std::unique_ptr<Holder> CreateViewsHolder(int itemIndex) = 0;
    // Fills a holder that starts showing an item (new or recycled).
    virtual void UpdateViewsHolder(Holder& holder) = 0;
    virtual void OnBeforeRecycleOrDisableViewsHolder(Holder&, int /*newItemIndex*/) { }

    // A new holder built from the item template inside the content node.
    std::unique_ptr<Holder> MakeHolderFromTemplate(int itemIndex)
    {
        auto holder = std::make_unique<Holder>();
        holder->Init(Params.itemTemplate, contentNode(), itemIndex);
        return holder;
    }

private:
    const RecyclingListParams& BaseParams() const final { return Params; }
    std::unique_ptr<ViewsHolder> CreateBaseViewsHolder(int itemIndex) final
    {
        return CreateViewsHolder(itemIndex);
    }
    void UpdateBaseViewsHolder(ViewsHolder& holder) final { UpdateViewsHolder(static_cast<Holder&>(holder)); }
    void OnBeforeRecycleOrDisableBaseViewsHolder(ViewsHolder& holder, int newItemIndex) final
    {
        OnBeforeRecycleOrDisableViewsHolder(static_cast<Holder&>(holder), newItemIndex);
    }
};

} // namespace engine
