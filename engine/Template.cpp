/*
 * Builds a subtree detached from the tree, then hands it to the parent in one step.
 */
#include "engine/Template.h"

#include <stdexcept>

namespace engine {

Node& Instantiate(const Template& tmpl, Node& parent)
{
    if (!tmpl)
        throw std::invalid_argument("Instantiate: empty template");
    auto root = std::make_unique<Node>();
    tmpl(*root);
    return parent.AdoptChild(std::move(root));
}

} // namespace engine
