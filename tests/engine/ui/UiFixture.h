#pragma once

#include "engine/EngineFixture.h"

#include "engine/input/InputDriver.h"
#include "engine/input/InputRouter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectGeometry.h"

namespace enginetest {

// An engine on the manual clock with an input router and a driver for it.
class UiFixture : public EngineFixture {
protected:
    // A node with a picture that takes the pointer, placed by its centre.
    static engine::Node& AddPanel(
        engine::Node& parent, const std::string& name, engine::Vec2 center, engine::Vec2 size)
    {
        engine::Node& node = parent.AddChild(name);
        engine::PlaceAt(node, { 0, 0 }, center, size);
        node.rect().pivot = { 0.5f, 0.5f };
        node.AddComponent<engine::Image>();
        return node;
    }

    engine::InputRouter router;
    engine::InputDriver driver { router };
};

} // namespace enginetest
