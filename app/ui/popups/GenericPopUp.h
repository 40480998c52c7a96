#pragma once

#include "app/ui/popups/ScheduledCalls.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"

#include <string>

namespace quorin {

// A pop-up with a title and a description chosen by whoever asks for it,
// shown like the small error pop-up without a picture; it hides itself a
// while after each display.
class GenericPopUp final : public engine::Component {
public:
    static constexpr double hideSeconds = 5;

    void Show(std::string title, std::string description);
    void Hide();

    // Set by the design: the animator (triggers "Display" and "Hide") and
    // the two labels.
    engine::Handle<engine::Animator> popUp;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> descriptionText;

protected:
    void Update() override { m_scheduled.RunDue(); }

private:
    ScheduledCalls m_scheduled;
};

} // namespace quorin
