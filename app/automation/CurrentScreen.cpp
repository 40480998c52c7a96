/*
 * Reads the app's state as short names for whatever reports or checks it from outside. The screen
 * name is worked out afresh on each call and nothing is kept, so a caller that wants changes
 * compares successive results.
 */
#include "app/automation/CurrentScreen.h"

#include "app/core/ContextsController.h"
#include "app/core/QuorinManager.h"

namespace quorin {

std::string CurrentScreenName()
{
    if (!QuorinManager::HasInstance())
        return "";
    const QuorinManager& manager = QuorinManager::Instance();
    // The overlay pages open without a change of context, so the current context would still name
    // the screen beneath. They must be asked about first.
    if (manager.productPageLoaded())
        return "ProductPage";
    if (manager.mediaInfoPageLoaded())
        return "MediaInfo";
    const Context* current = manager.contexts_controller ? manager.contexts_controller->GetCurrent() : nullptr;
    return current ? current->getContextName() : "";
}

std::string_view PopUpTypeName(PopUpType type)
{
    switch (type) {
    case PopUpType::Error:
        return "Error";
    case PopUpType::Favourite:
        return "Favourite";
    case PopUpType::NeedLogin:
        return "NeedLogin";
    case PopUpType::TooMuchRequests:
        return "TooMuchRequests";
    case PopUpType::MustUpdate:
        return "MustUpdate";
    case PopUpType::ResyncFailsNormal:
        return "ResyncFailsNormal";
    case PopUpType::ResyncFailsInSpecificSearch:
        return "ResyncFailsInSpecificSearch";
    case PopUpType::LoggedOutByError:
        return "LoggedOutByError";
    case PopUpType::DeleteAccountConfirmation:
        return "DeleteAccountConfirmation";
    case PopUpType::AccountDeleted:
        return "AccountDeleted";
    }
    // Reached only by a value that is none of the cases above.
    return "Unknown";
}

} // namespace quorin
