/*
 * Deletes the account through the network controller and, once that succeeds, closes the
 * confirmation, clears the user's data, goes to "Guest" and opens the AccountDeleted pop-up. A
 * failed request closes the confirmation and leaves the user's data and the context as they were.
 * _busy keeps a second tap from sending a second request.
 */
#include "app/accounts/DeleteUserProfilePopUp.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/ProfileController.h"
#include "app/api/NetworkController.h"
#include "app/base/PopUpType.h"
#include "app/base/PopUpsController.h"
#include "app/net/RequestFailed.h"

#include "engine/Spawn.h"

namespace quorin {

void DeleteUserProfilePopUp::DeleteUserProfileButton()
{
    DeleteUserProfile();
}

void DeleteUserProfilePopUp::DeleteUserProfile()
{
    if (_busy)
        return;
    engine::Spawn(DeleteAsync(this));
}

engine::Task<void> DeleteUserProfilePopUp::DeleteAsync(engine::Handle<DeleteUserProfilePopUp> self)
{
    self->_busy = true;
    // Both references are taken before the wait, so the later steps run even if this button is
    // gone by then.
    AccountsHost& host = AccountsHost::Current();
    PopUpsController& popUps = host.popUps();
    try {
        co_await host.network().DeleteUserProfile();
    } catch (const RequestFailed&) {
        // The error pop-up says why; the account and the login stay.
        if (DeleteUserProfilePopUp* button = self.getIfAlive())
            button->_busy = false;
        popUps.HideCurrentPopUp.Invoke();
        co_return;
    }
    popUps.HideCurrentPopUp.Invoke();
    // The account is gone: nothing of it stays in memory either.
    host.profile().ClearUserData();
    host.ChangeContext("Guest");
    popUps.openPopUp.Invoke(PopUpType::AccountDeleted);
    if (DeleteUserProfilePopUp* button = self.getIfAlive())
        button->_busy = false;
}

} // namespace quorin
