#include "app/ui/popups/PopUpsControllerAccess.h"

#include "app/base/PopUpsController.h"
#include "app/core/QuorinManager.h"

namespace quorin {

void PopUpsControllerAccess::Awake()
{
    const engine::Handle<PopUpsControllerAccess> self(*this);
    _openPopUp = QuorinManager::Instance().popUps_controller->openPopUp.Add([self](PopUpType type) {
        if (PopUpsControllerAccess* views = self.getIfAlive())
            views->OpenPopUp(type);
    });
}

// The hub outlives the foreground scene when an app is torn down.
void PopUpsControllerAccess::OnDestroy()
{
    if (QuorinManager::HasInstance())
        if (PopUpsController* hub = QuorinManager::Instance().popUps_controller.get())
            hub->openPopUp.Remove(_openPopUp);
}

void PopUpsControllerAccess::OpenPopUp(PopUpType popupType)
{
    switch (popupType) {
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
