#pragma once

#include "engine/Component.h"
#include "engine/Node.h"

#include <vector>

namespace engine {

// Finding and calling pointer handlers on nodes.
class EventDispatch {
public:
    // The active and enabled components of `node` that implement `Handler`.
    template <class Handler> static std::vector<Handler*> HandlersOn(const Node& node)
    {
        std::vector<Handler*> handlers;
        if (!node.activeInHierarchy())
            return handlers;
        for (Component* component : node.components())
            if (auto* handler = dynamic_cast<Handler*>(component); handler && component->isActiveAndEnabled())
                handlers.push_back(handler);
        return handlers;
    }

    // The first node from `start` up to its root with a `Handler`.
    template <class Handler> static Node* FindHandlerUp(Node* start)
    {
        for (Node* node = start; node; node = node->parent())
            if (!HandlersOn<Handler>(*node).empty())
                return node;
        return nullptr;
    }

    // Calls `call(handler)` on every `Handler` of `node`; returns whether
    // there was one.
    template <class Handler, class Call> static bool Execute(const Node& node, Call call)
    {
        const std::vector<Handler*> handlers = HandlersOn<Handler>(node);
        for (Handler* handler : handlers)
            call(*handler);
        return !handlers.empty();
    }

    // Execute on the first node from `start` up that has a `Handler`;
    // returns that node, or nullptr.
    template <class Handler, class Call> static Node* ExecuteHierarchy(Node* start, Call call)
    {
        Node* target = FindHandlerUp<Handler>(start);
        if (target)
            Execute<Handler>(*target, call);
        return target;
    }
};

} // namespace engine
