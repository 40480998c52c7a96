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

// "Settings": the language of the app, changed live; a logged-in user's
// consent to commercial messages; the terms.
void BuildSettingsScreen(engine::Node& root);

// "EditProfile": name, surname, gender and birthday; the password change;
// the account's deletion.
void BuildEditProfileScreen(engine::Node& root);

// "ForgotPassword": a mail to reset the password.
void BuildForgotPasswordScreen(engine::Node& root);

// "TermsAndConditions": the terms and the app's version.
void BuildTermsAndConditionsScreen(engine::Node& root);

} // namespace quorin
