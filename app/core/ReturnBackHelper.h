#pragma once

#include "engine/Component.h"

namespace quorin {

// A button that goes back one screen.
class ReturnBackHelper final : public engine::Component {
public:
    void OnClick();
};

} // namespace quorin
