#pragma once

#include "app/ui/widgets/ExtendedScrollRect.h"

#include "engine/Component.h"
#include "engine/DesignEvent.h"
#include "engine/Handle.h"

#include <vector>

namespace quorin {

// Fires design actions when a scroll position enters a range: once per stay
// in the range, again after it has left and come back.
class OnScrollValue : public engine::Component {
public:
    struct ActionInfo {
        bool isVertical { false };
        // The range: lower bound x, upper bound y, both included.
        engine::Vec2 values {};
        engine::DesignEvent<> action;
        bool done { false };
    };

    engine::Handle<ExtendedScrollRect> scrollRect;
    std::vector<ActionInfo> actions;

    void OnValueChanged(engine::Vec2 position);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<ExtendedScrollRect> m_listened;
    engine::Subscription m_subscription;
};

} // namespace quorin
