#pragma once

#include "app/base/PopUpType.h"
#include "app/ui/popups/FavouritePopUp.h"
#include "app/ui/popups/ResyncFailsPopUp.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"
#include "engine/ui/CanvasGroup.h"

namespace quorin {

// The pop-up views of the foreground scene, answering the pop-up hub. For
// now it answers the requests of a recognition that found nothing, the
// favourite confirmation and the account's fixed panels; the other kinds
// still show nothing.
class PopUpsControllerAccess final : public engine::Component {
public:
    void OpenPopUp(PopUpType popupType);
    // Hides the panel shown last; nothing before one was shown.
    void HideCurrentPopUp();

    // Set by the design.
    engine::Handle<ResyncFailsPopUp> normalResyncFailsPopUp;
    engine::Handle<ResyncFailsPopUp> specificResyncFailsPopUp;
    engine::Handle<FavouritePopUp> favouritePopUp;
    engine::Handle<engine::CanvasGroup> loggedOutByErrorPopUp;
    engine::Handle<engine::CanvasGroup> accountDeleteConfirmationPopUp;
    engine::Handle<engine::CanvasGroup> deletedAccountPopUp;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Shows a fixed panel and remembers it as the current one.
    void ShowPanel(engine::Handle<engine::CanvasGroup>& panel);

    engine::Subscription _openPopUp;
    engine::Subscription _hideCurrentPopUp;
    engine::Handle<engine::CanvasGroup> _current;
};

} // namespace quorin
