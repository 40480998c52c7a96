/*
 * Connects the pop-up hub's events to the views of one scene. Awake subscribes a handler per
 * event, each passing its arguments to the matching method here, and OnDestroy removes them.
 * Errors go to the big or small form by _isInSearchContext, which ContextChanged keeps up to date;
 * panels go through Show, which records them in _current for HideCurrentPopUp. Error texts are
 * requested at Start and on each context change, ahead of the errors that need them.
 */
#include "app/ui/popups/PopUpsControllerAccess.h"

#include "app/base/Context.h"
#include "app/base/PopUpsController.h"
#include "app/ui/popups/ErrorsAnalyzer.h"
#include "app/ui/popups/PopUpsHost.h"

#include "engine/Log.h"
#include "engine/Spawn.h"

namespace quorin {

void PopUpsControllerAccess::Awake()
{
    // Needs an installed PopUpsHost; the hub's address is kept for DisplayErrorPopUp, which raises
    // an event on it.
    _controller = &PopUpsHost::Current().popUps();
    const engine::Handle<PopUpsControllerAccess> self(*this);
    // The handlers capture a handle instead of the this pointer, so an event arriving after the
    // component is gone does nothing.
    _onError = _controller->onError.Add([self](double code, std::string message) {
        if (PopUpsControllerAccess* views = self.getIfAlive())
            views->DisplayErrorPopUp(code, std::move(message));
    });
    _openPopUp = _controller->openPopUp.Add([self](PopUpType type) {
        if (PopUpsControllerAccess* views = self.getIfAlive())
            views->OpenPopUp(type);
    });
    _onPopUpMessage
        = _controller->onPopUpMessage.Add([self](std::string title, std::string message, int texture) {
              if (PopUpsControllerAccess* views = self.getIfAlive())
                  views->DisplayPopUpMessage(std::move(title), std::move(message), texture);
          });
    _hideCurrentPopUp = _controller->HideCurrentPopUp.Add([self] {
        if (PopUpsControllerAccess* views = self.getIfAlive())
            views->HideCurrentPopUp();
    });
    _displayGenericPopUp
        = _controller->DisplayGenericPopUp.Add([self](std::string title, std::string description) {
              if (PopUpsControllerAccess* views = self.getIfAlive())
                  views->DisplayGenericPopUp(std::move(title), std::move(description));
          });
}

// The texts are fetched while the service answers: the error that says it
// no longer does must not need it.
void PopUpsControllerAccess::Start()
{
    ErrorsAnalyzer::FetchMissingErrorTexts();
}

// The hub outlives the foreground scene when an app is torn down.
void PopUpsControllerAccess::OnDestroy()
{
    // The host may be uninstalled already, and then there is no hub to unsubscribe from. Otherwise
    // the hub is asked for anew instead of going through _controller.
    PopUpsHost* host = PopUpsHost::TryCurrent();
    if (!host)
        return;
    PopUpsController& hub = host->popUps();
    hub.onError.Remove(_onError);
    hub.openPopUp.Remove(_openPopUp);
    hub.onPopUpMessage.Remove(_onPopUpMessage);
    hub.HideCurrentPopUp.Remove(_hideCurrentPopUp);
    hub.DisplayGenericPopUp.Remove(_displayGenericPopUp);
}

// A change of language also comes with a change of screen: the error texts
// of the new language are fetched then.
void PopUpsControllerAccess::ContextChanged(Context* currentContext)
{
    // Each screen's context is registered under the name its data gives it.
    _isInSearchContext = currentContext && currentContext->getContextName() == "Search";
    ErrorsAnalyzer::FetchMissingErrorTexts();
}

void PopUpsControllerAccess::DisplayErrorPopUp(double code, std::string message)
{
    // 429 goes back out through the hub, so other listeners of openPopUp hear it too; the
    // subscription made in Awake brings it to OpenPopUp here, which shows tooMuchRequestsPopUp.
    if (code == tooManyRequestsCode) {
        _controller->openPopUp.Invoke(PopUpType::TooMuchRequests);
        return;
    }
    ErrorPopUp* view = errorPopUp.getIfAlive();
    if (!view)
        return;
    // Spawned, since this method is no coroutine and cannot await the text.
    if (_isInSearchContext)
        engine::Spawn(view->DisplayBig(code, std::move(message)));
    else
        engine::Spawn(view->DisplaySmall(code, std::move(message)));
}

void PopUpsControllerAccess::DisplayPopUpMessage(std::string title, std::string message, int textureCode)
{
    if (ErrorPopUp* view = errorPopUp.getIfAlive())
        view->DisplaySmallWithMessage(std::move(title), std::move(message), textureCode);
}

void PopUpsControllerAccess::OpenPopUp(PopUpType popupType)
{
    switch (popupType) {
    // An error needs a code and a message, which the type alone does not carry; it comes by
    // onError instead.
    case PopUpType::Error:
        break;
    case PopUpType::Favourite:
        if (FavouritePopUp* view = favouritePopUp.getIfAlive())
            view->Show();
        break;
    case PopUpType::NeedLogin:
        Show(needLoginPopUp);
        break;
    case PopUpType::TooMuchRequests:
        Show(tooMuchRequestsPopUp);
        break;
    case PopUpType::MustUpdate:
        Show(mustUpdatePopUp);
        break;
    case PopUpType::ResyncFailsNormal:
        // The resync pop-ups are not recorded in _current, so HideCurrentPopUp does not reach
        // them. The flag becomes isSpecificSearch there and decides what Hide and Retry do.
        if (ResyncFailsPopUp* view = normalResyncFailsPopUp.getIfAlive())
            view->Show(false);
        break;
    case PopUpType::ResyncFailsInSpecificSearch:
        if (ResyncFailsPopUp* view = specificResyncFailsPopUp.getIfAlive())
            view->Show(true);
        break;
    case PopUpType::LoggedOutByError:
        Show(loggedOutByErrorPopUp);
        break;
    case PopUpType::DeleteAccountConfirmation:
        Show(accountDeleteConfirmationPopUp);
        break;
    case PopUpType::AccountDeleted:
        Show(deletedAccountPopUp);
        break;
    }
}

void PopUpsControllerAccess::DisplayGenericPopUp(std::string title, std::string description)
{
    engine::LogInfo("gen popup");
    if (GenericPopUp* view = genericPopUp.getIfAlive())
        view->Show(std::move(title), std::move(description));
}

void PopUpsControllerAccess::HideCurrentPopUp()
{
    if (PopUpPanel* panel = _current.getIfAlive())
        panel->Hide();
}

void PopUpsControllerAccess::Show(engine::Handle<PopUpPanel>& panel)
{
    // Recorded before the liveness check; a dead panel thus replaces the former one, and
    // HideCurrentPopUp then does nothing.
    _current = panel;
    if (PopUpPanel* shown = panel.getIfAlive())
        shown->Show();
}

} // namespace quorin
