#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/ui/Toggle.h"

namespace quorin {

// A tab of the bottom bar in the colours of its state: its icon and label
// in the accent colour while its toggle is on, secondary otherwise, however
// the toggle was switched.
class TabLook : public engine::Component {
public:
    engine::Handle<engine::Toggle> toggle;
    // The icon and the label.
    engine::Handle<engine::Node> content;

protected:
    void OnEnable() override { Refresh(); }
    void LateUpdate() override;

private:
    void Refresh();

    bool m_shownOn { false };
};

} // namespace quorin
