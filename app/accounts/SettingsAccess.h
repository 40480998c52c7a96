#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace quorin {

// The settings screen: the consent to commercial messages of a logged-in
// user (sent at once) beside the language selector.
class SettingsAccess final : public engine::Component {
public:
    // The toggle's action: saves the consent and sends the profile.
    void SetCommuincations();

    // Set by the screen design.
    engine::Handle<engine::Toggle> allowCommsToggle;
    // What only a logged-in user has: the consent, the way to the profile.
    engine::Handle<engine::Node> accountSettings;
    engine::Handle<engine::Dropdown> languageSelector;

protected:
    void Start() override;

private:
    // The service keeps a login with the session it was made in, and a new
    // language brings a new session without one: the profile is asked for
    // as soon as the session is there, so that the lost login shows at
    // once rather than at some later request.
    static engine::Task<void> CheckLoginAfterLanguage();
};

// The terms and conditions, with the app's version under them.
class TermsAndConditionsAccess final : public engine::Component {
public:
    // Set by the screen design.
    engine::Handle<engine::Text> version;

protected:
    void Start() override;
};

} // namespace quorin
