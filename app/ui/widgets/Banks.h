#pragma once

#include "app/ui/widgets/ExtendedScrollRect.h"

#include "engine/Component.h"
#include "engine/DesignEvent.h"
#include "engine/Handle.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <vector>

namespace quorin {

// The page dots of a paged scroll view: the dot of the current step is on.
class Banks : public engine::Component {
public:
    engine::Handle<ExtendedScrollRect> scroll;
    float prev_value { 0 };
    engine::DesignEvent<> OnNext;
    engine::DesignEvent<> OnPrevious;
    std::vector<engine::Handle<engine::Toggle>> banks;
    int currIndex { 0 };
    engine::Handle<engine::ToggleGroup> toggleGroup;

    void ValueChanged(engine::Vec2 position);
    void Next();
    void Previous();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SwitchOn(int index);

    engine::Handle<ExtendedScrollRect> m_listened;
    engine::Subscription m_subscription;
};

} // namespace quorin
