#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/ui/Text.h"

namespace quorin {

// The profile screen of a logged-in user: the greeting with the name, the
// e-mail, a phrase of the service's and the way out. Its favourites are a
// section of their own (ProfileFavourites), since they are product cards.
class ProfileAccess final : public engine::Component {
public:
    // Logs out and opens discover.
    void Logout();

    // Set by the screen design.
    engine::Handle<engine::Text> userName;
    engine::Handle<engine::Text> email;
    engine::Handle<engine::Text> randomphrase;

protected:
    void Start() override;

private:
    static engine::Task<void> Fill(engine::Handle<ProfileAccess> self);
};

} // namespace quorin
