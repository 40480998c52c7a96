#include "app/accounts/ProfileAccess.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/ProfileController.h"
#include "app/api/NetworkController.h"

#include "engine/Spawn.h"

namespace quorin {

void ProfileAccess::Start()
{
    engine::Spawn(Fill(this));
}

// The profile may still be on its way after a restart (discover asks for
// it): the name is awaited as the discover greeting awaits it.
engine::Task<void> ProfileAccess::Fill(engine::Handle<ProfileAccess> self)
{
    AccountsHost& host = AccountsHost::Current();
    ProfileController& profile = host.profile();
    const std::string hello = co_await host.GetText(ProfileController::helloText);
    std::string name;
    co_await profile.waitForUsername([&name](std::string received) { name = std::move(received); });
    if (ProfileAccess* screen = self.getIfAlive()) {
        if (engine::Text* label = screen->userName.getIfAlive())
            label->text = name.empty() ? hello : hello + " " + name;
        if (engine::Text* label = screen->email.getIfAlive())
            label->text = profile.GetEmail();
    }
    const std::string phrase = co_await host.network().GetRandomPhrase();
    if (ProfileAccess* screen = self.getIfAlive())
        if (engine::Text* label = screen->randomphrase.getIfAlive())
            label->text = phrase;
}

void ProfileAccess::Logout()
{
    AccountsHost& host = AccountsHost::Current();
    host.profile().LogOut();
    host.ChangeContext("Descubre");
}

} // namespace quorin
