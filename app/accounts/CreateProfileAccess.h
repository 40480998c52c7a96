#pragma once

#include "app/accounts/CheckProfileFields.h"
#include "app/accounts/DataPickerAdapterBridge.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <string>

namespace quorin {

// Step one of a new account: e-mail, password and the password again, and
// the terms accepted. The checker reports each field; the next step opens
// only when all four flags are set and the terms are accepted.
class CreateProfileAccess final : public engine::Component {
public:
    void SetEmailStatus(bool correct) { emailCorrect = correct; }
    void SetCountryStatus(bool correct) { countryCorrect = correct; }
    void SetPassword1Status(bool correct) { password1Correct = correct; }
    void SetPassword2Status(bool correct) { password2Correct = correct; }
    void SetTermsAccepted(bool accepted);

    bool AllFormsValid() const;
    // An address still being checked is checked to its end first, so a
    // tap straight after typing it counts. Started, not awaited.
    void ContinueNextStep();

    // Set by the screen design.
    engine::Handle<CheckProfileFields> checker;
    engine::Handle<engine::InputField> emailField;
    engine::Handle<engine::InputField> repeatField;
    engine::Handle<engine::Text> emailError;
    engine::Handle<engine::Node> passwordError;
    engine::Handle<engine::Node> repeatError;
    engine::Handle<engine::Node> generalMessageError;
    engine::Handle<engine::Node> termsError;

    // The country a new account starts in, until the user picks another:
    // the one the country picker shows first.
    int defaultCountryCode { 2 };

    bool emailCorrect { false };
    bool countryCorrect { false };
    bool password1Correct { false };
    bool password2Correct { false };
    bool termsAccepted { false };

protected:
    void Start() override;

private:
    static engine::Task<void> Continue(engine::Handle<CreateProfileAccess> self);
};

// Step two: name, surname, gender and birthday, or skip them; either
// creates the account, logs it in and opens the profile.
class CompleteProfileAccess final : public engine::Component {
public:
    // Started, not awaited.
    void Continue();
    void SkipStep();

    // Set by the screen design.
    engine::Handle<engine::InputField> userName;
    engine::Handle<engine::InputField> userSurname;
    engine::Handle<CheckProfileFields> checker;
    engine::Handle<DataPickerAdapterBridge> birthday;
    engine::Handle<engine::Text> birthdayError;
    // The texts of the birthday's errors.
    int futureBirthdayText { -1 };
    int tooYoungText { -1 };

private:
    static engine::Task<void> Create(engine::Handle<CompleteProfileAccess> self, bool minimal);
    bool _busy { false };
};

} // namespace quorin
