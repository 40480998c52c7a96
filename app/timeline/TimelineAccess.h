#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Animator.h"

namespace quorin {

// The timeline screen's own component: the header's large and small states
// and the cancel of a running resync.
class TimelineAccess final : public engine::Component {
public:
    void SetAnimBoolToLarge(bool value);
    // Stops the audio search when there is one.
    void AbortResyncSearch();

    engine::Handle<engine::Animator> anim;
};

} // namespace quorin
