#include "app/ui/popups/PopUpsControllerAccess.h"

#include "app/base/PopUpsController.h"
#include "app/ui/popups/PopUpsHost.h"

namespace quorin {

void PopUpsControllerAccess::Awake()
{
    const engine::Handle<PopUpsControllerAccess> self(*this);
    PopUpsController& hub = PopUpsHost::Current().popUps();
    _openPopUp = hub.openPopUp.Add([self](PopUpType type) {
        if (PopUpsControllerAccess* views = self.getIfAlive())
            views->OpenPopUp(type);
    });
    _hideCurrentPopUp = hub.HideCurrentPopUp.Add([self] {
        if (PopUpsControllerAccess* views = self.getIfAlive())
            views->HideCurrentPopUp();
    });
}

// The hub outlives the foreground scene when an app is torn down.
void PopUpsControllerAccess::OnDestroy()
{
    if (PopUpsHost* host = PopUpsHost::TryCurrent()) {
        host->popUps().openPopUp.Remove(_openPopUp);
        host->popUps().HideCurrentPopUp.Remove(_hideCurrentPopUp);
    }
}

void PopUpsControllerAccess::OpenPopUp(PopUpType popupType)
{
    switch (popupType) {
    case PopUpType::Favourite:
        if (FavouritePopUp* view = favouritePopUp.getIfAlive())
            view->Show();
        break;
    case PopUpType::ResyncFailsNormal:
        if (ResyncFailsPopUp* view = normalResyncFailsPopUp.getIfAlive())
            view->Show(false);
        break;
    case PopUpType::ResyncFailsInSpecificSearch:
        if (ResyncFailsPopUp* view = specificResyncFailsPopUp.getIfAlive())
            view->Show(true);
        break;
    case PopUpType::LoggedOutByError:
        ShowPanel(loggedOutByErrorPopUp);
        break;
    case PopUpType::DeleteAccountConfirmation:
        ShowPanel(accountDeleteConfirmationPopUp);
        break;
    case PopUpType::AccountDeleted:
        ShowPanel(deletedAccountPopUp);
        break;
    default:
        break;
    }
}

void PopUpsControllerAccess::ShowPanel(engine::Handle<engine::CanvasGroup>& panel)
{
    engine::CanvasGroup* group = panel.getIfAlive();
    if (!group)
        return;
    _current = panel;
    group->alpha = 1;
    group->blocksRaycasts = true;
    group->interactable = true;
}

void PopUpsControllerAccess::HideCurrentPopUp()
{
    if (engine::CanvasGroup* group = _current.getIfAlive()) {
        group->alpha = 0;
        group->blocksRaycasts = false;
        group->interactable = false;
    }
}

} // namespace quorin
