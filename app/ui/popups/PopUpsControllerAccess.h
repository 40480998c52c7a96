#pragma once

#include "app/base/PopUpType.h"
#include "app/ui/popups/ErrorPopUp.h"
#include "app/ui/popups/FavouritePopUp.h"
#include "app/ui/popups/GenericPopUp.h"
#include "app/ui/popups/PopUpPanel.h"
#include "app/ui/popups/ResyncFailsPopUp.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"

#include <string>

namespace quorin {

class Context;
class PopUpsController;

// The pop-up views of the foreground scene, answering the pop-up hub: the
// error pop-up (big on the search screen, small elsewhere), the generic
// one, the favourite confirmation, the fixed panels and the pop-ups of a
// search that found nothing.
class PopUpsControllerAccess final : public engine::Component {
public:
    // The service's answer to too many requests in a row: its own panel
    // rather than an error text.
    static constexpr double tooManyRequestsCode = 429;

    // Bound by the design to the change of the current screen.
    void ContextChanged(Context* currentContext);

    void DisplayErrorPopUp(double code, std::string message);
    void DisplayPopUpMessage(std::string title, std::string message, int textureCode);
    void OpenPopUp(PopUpType popupType);
    void DisplayGenericPopUp(std::string title, std::string description);
    // Hides the panel OpenPopUp showed last; nothing before the first.
    void HideCurrentPopUp();

    bool isInSearchContext() const { return _isInSearchContext; }

    // Set by the design.
    engine::Handle<ErrorPopUp> errorPopUp;
    engine::Handle<GenericPopUp> genericPopUp;
    engine::Handle<FavouritePopUp> favouritePopUp;
    engine::Handle<PopUpPanel> needLoginPopUp;
    engine::Handle<PopUpPanel> loggedOutByErrorPopUp;
    engine::Handle<PopUpPanel> tooMuchRequestsPopUp;
    engine::Handle<PopUpPanel> mustUpdatePopUp;
    engine::Handle<PopUpPanel> accountDeleteConfirmationPopUp;
    engine::Handle<PopUpPanel> deletedAccountPopUp;
    engine::Handle<ResyncFailsPopUp> normalResyncFailsPopUp;
    engine::Handle<ResyncFailsPopUp> specificResyncFailsPopUp;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Show(engine::Handle<PopUpPanel>& panel);

    PopUpsController* _controller { nullptr };
    bool _isInSearchContext { false };
    engine::Handle<PopUpPanel> _current;
    engine::Subscription _onError;
    engine::Subscription _openPopUp;
    engine::Subscription _onPopUpMessage;
    engine::Subscription _hideCurrentPopUp;
    engine::Subscription _displayGenericPopUp;
};

} // namespace quorin
