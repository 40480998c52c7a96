#include "app/ui/popups/PopUpsControllerAccess.h"

#include "app/base/PopUpsController.h"
#include "app/ui/popups/PopUpsHost.h"

namespace quorin {

void PopUpsControllerAccess::Awake()
{
    const engine::Handle<PopUpsControllerAccess> self(*this);
    _openPopUp = PopUpsHost::Current().popUps().openPopUp.Add([self](PopUpType type) {
        if (PopUpsControllerAccess* views = self.getIfAlive())
            views->OpenPopUp(type);
    });
}

// The hub outlives the foreground scene when an app is torn down.
void PopUpsControllerAccess::OnDestroy()
{
    if (PopUpsHost* host = PopUpsHost::TryCurrent())
        host->popUps().openPopUp.Remove(_openPopUp);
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
    default:
        break;
    }
}

} // namespace quorin
