#pragma once

#include "engine/Node.h"

namespace quorin {

// "Guest": the profile tab of a user who is not logged in, with the ways to
// log in.
void BuildGuestScreen(engine::Node& root);
// "Login": e-mail and password, the errors under the fields.
void BuildLoginScreen(engine::Node& root);
// "Profile": the logged-in user's greeting, e-mail, favourites and logout.
void BuildProfileScreen(engine::Node& root);

// "CreateProfile": step one of a new account, e-mail and password twice.
void BuildCreateProfileScreen(engine::Node& root);
// "CompleteProfile": step two, name and surname or skip.
void BuildCompleteProfileScreen(engine::Node& root);

} // namespace quorin
