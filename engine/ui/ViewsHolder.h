#pragma once

#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Template.h"

namespace engine {

// One item view of a recycling list: a subtree made once from the item
// template and shown for whichever item the list gives it.
class ViewsHolder {
public:
    virtual ~ViewsHolder() = default;

    // The item it shows now.
    int itemIndex { -1 };
    Handle<Node> root;

    // Builds the root from `itemTemplate` as the last child of `parent`,
    // active, then lets the holder find its parts.
    void Init(const Template& itemTemplate, Node& parent, int index)
    {
        Node& built = Instantiate(itemTemplate, parent);
        built.SetActive(true);
        root = built;
        itemIndex = index;
        CollectViews();
    }

    // Finds the parts to fill below `root`, once.
    virtual void CollectViews() { }
};

} // namespace engine
