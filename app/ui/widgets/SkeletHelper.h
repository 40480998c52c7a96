#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"

namespace quorin {

// A loading placeholder whose colour pulses: `delta` swings between 0 and 1
// at one unit per second and the colour follows first -> second at
// delta / duration (so with the default 2 s it reaches their midpoint).
class SkeletHelper : public engine::Component {
public:
    engine::Handle<engine::Image> image;
    engine::Color first {};
    engine::Color second {};
    float delta { 0 };
    int direction { 0 };
    float duration { 2 };

protected:
    void Start() override;
    void Update() override;
};

} // namespace quorin
