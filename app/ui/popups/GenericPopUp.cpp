/*
 * Fills two labels, triggers the display animation and schedules Hide, which Update runs through
 * m_scheduled once hideSeconds have passed.
 */
#include "app/ui/popups/GenericPopUp.h"

#include "engine/Log.h"

namespace quorin {

void GenericPopUp::Show(std::string title, std::string description)
{
    engine::LogInfo("Show called");
    if (engine::Text* label = titleText.getIfAlive())
        label->text = std::move(title);
    if (engine::Text* label = descriptionText.getIfAlive())
        label->text = std::move(description);
    if (engine::Animator* animator = popUp.getIfAlive()) {
        animator->ResetTrigger("Hide");
        animator->SetTrigger("Display");
    }
    m_scheduled.Schedule(hideSeconds, [this] { Hide(); });
}

void GenericPopUp::Hide()
{
    // Also reached from the scheduled call itself; after a hide by hand it keeps the pending one
    // from running later.
    m_scheduled.CancelAll();
    if (engine::Animator* animator = popUp.getIfAlive()) {
        animator->ResetTrigger("Display");
        animator->SetTrigger("Hide");
    }
}

} // namespace quorin
