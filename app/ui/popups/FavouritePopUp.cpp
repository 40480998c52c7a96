/*
 * Shows the pop-up and hides it again by a routine that Show starts. Hide stops that routine
 * before hiding, whereas the routine itself ends in HideNow; both ways also turn off taps.
 */
#include "app/ui/popups/FavouritePopUp.h"

#include "engine/WaitSeconds.h"

namespace quorin {

void FavouritePopUp::Show()
{
    if (engine::Animator* animator = popUp.getIfAlive()) {
        animator->ResetTrigger("Hide");
        animator->SetTrigger("Display");
    }
    m_shown = true;
    SetTakesTaps(true);
    // Ends an earlier count, so a second Show 3 seconds after the first hides at 8 seconds, not at
    // 5.
    StopRoutine(m_hide);
    m_hide = StartRoutine(HideLater());
}

void FavouritePopUp::Hide()
{
    StopRoutine(m_hide);
    HideNow();
}

// Without stopping the count: the count itself ends here.
void FavouritePopUp::HideNow()
{
    if (engine::Animator* animator = popUp.getIfAlive()) {
        animator->ResetTrigger("Display");
        animator->SetTrigger("Hide");
    }
    m_shown = false;
    SetTakesTaps(false);
}

void FavouritePopUp::OpenFavourites()
{
    Hide();
    if (openFavourites)
        openFavourites();
}

engine::Routine FavouritePopUp::HideLater()
{
    co_await engine::WaitSeconds { hideAfterSeconds };
    HideNow();
}

void FavouritePopUp::SetTakesTaps(bool takes)
{
    if (engine::CanvasGroup* group = canvasGroup.getIfAlive()) {
        group->blocksRaycasts = takes;
        group->interactable = takes;
    }
}

} // namespace quorin
