/*
 * Collects the roots of the scenes in the engine's search order and sorts them, counting a root
 * without an enabled canvas as 0.
 */
#include "engine/ui/DrawOrder.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

int DrawOrder::SortingOrderOf(const Node& root)
{
    const auto* canvas = root.GetComponent<Canvas>();
    return canvas && canvas->enabled() ? canvas->sortingOrder : 0;
}

std::vector<Node*> DrawOrder::Roots()
{
    std::vector<Node*> roots;
    Engine* engine = Engine::TryCurrent();
    if (!engine)
        return roots;
    for (Scene* scene : engine->scenes().SearchOrder())
        for (Node* root : scene->roots())
            roots.push_back(root);
    // Stable, so equal orders stay as collected: 0, 5, 0 becomes first, third, second.
    std::stable_sort(roots.begin(), roots.end(),
        [](const Node* a, const Node* b) { return SortingOrderOf(*a) < SortingOrderOf(*b); });
    return roots;
}

} // namespace engine
