#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Task.h"

namespace quorin {

// The button of the account deletion's confirmation: deletes the account,
// logs out and leads to the guest screen, where the deletion is confirmed.
class DeleteUserProfilePopUp final : public engine::Component {
public:
    void DeleteUserProfileButton();
    // Started, not awaited.
    void DeleteUserProfile();

private:
    static engine::Task<void> DeleteAsync(engine::Handle<DeleteUserProfilePopUp> self);
    bool _busy { false };
};

} // namespace quorin
