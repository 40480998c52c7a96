#pragma once

#include "app/base/PopUpType.h"
#include "app/ui/popups/FavouritePopUp.h"
#include "app/ui/popups/ResyncFailsPopUp.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"

namespace quorin {

// The pop-up views of the foreground scene, answering the pop-up hub. For
// now it answers the requests of a recognition that found nothing and the
// favourite confirmation; the other kinds still show nothing.
class PopUpsControllerAccess final : public engine::Component {
public:
    void OpenPopUp(PopUpType popupType);

    // Set by the design.
    engine::Handle<ResyncFailsPopUp> normalResyncFailsPopUp;
    engine::Handle<ResyncFailsPopUp> specificResyncFailsPopUp;
    engine::Handle<FavouritePopUp> favouritePopUp;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription _openPopUp;
};

} // namespace quorin
