#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"

namespace quorin {

// A spinner: turns its rectangle clockwise at `rpm` turns per minute.
class LoadingCircle : public engine::Component {
public:
    engine::Handle<engine::Node> rectComponent;
    float rpm { 200 };

protected:
    void Update() override;
};

} // namespace quorin
