#pragma once

#include "engine/ui/UiFixture.h"

#include "app/ui/widgets/ExtendedScrollRect.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectGeometry.h"

#include <string>

namespace widgetstest {

// Scroll views on the engine's manual clock, with the input driver.
class ScrollWidgetsFixture : public enginetest::UiFixture {
protected:
    // A scroll view of `viewport` size centred at `center` in `parent`, whose
    // content (anchored at the viewport's top-left corner) is `content` big.
    quorin::ExtendedScrollRect& AddScroll(engine::Node& parent, const std::string& name, engine::Vec2 center,
        engine::Vec2 viewport, engine::Vec2 content, bool horizontal, bool vertical)
    {
        engine::Node& view = AddPanel(parent, name, center, viewport);
        engine::Node& inside = view.AddChild(name + "Content");
        engine::PlaceAt(inside, { 0, 1 }, {}, content);
        auto& scroll = view.AddComponent<quorin::ExtendedScrollRect>();
        scroll.content = inside;
        scroll.horizontal = horizontal;
        scroll.vertical = vertical;
        return scroll;
    }

    // Runs the frames of `seconds` (rounded to whole frames).
    void Run(double seconds) { StepFrames(static_cast<int>(seconds * 60 + 0.5)); }
};

} // namespace widgetstest
