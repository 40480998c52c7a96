/*
 * Runs the two screens that open an account. The first gathers five flags and moves to the
 * "CompleteProfile" context only when all are true, checking a still unconfirmed address on the
 * way. The second puts the birthday and names into the profile controller, then one coroutine
 * creates the account in its full or minimal form and opens "Profile". Both coroutines take a
 * handle to their screen, and the second screen's _busy refuses a new start while a creation runs.
 */
#include "app/accounts/CreateProfileAccess.h"

#include "app/accounts/AccountTexts.h"
#include "app/accounts/AccountsHost.h"
#include "app/accounts/ProfileController.h"
#include "app/net/RequestFailed.h"

#include "engine/Log.h"
#include "engine/Spawn.h"

namespace quorin {
void CreateProfileAccess::Start()
{
    checker->SaveCommunications(false);
    // The country counts as given from the start: the default 2 is saved as "2", so the flag is
    // true before any pick.
    checker->SaveCountry(std::to_string(defaultCountryCode));
    countryCorrect = true;
}

void CreateProfileAccess::SetTermsAccepted(bool accepted)
{
    termsAccepted = accepted;
    // Accepting hides the error at once; withdrawing shows none until the next try to continue.
    if (accepted)
        if (engine::Node* error = termsError.getIfAlive())
            error->SetActive(false);
}

bool CreateProfileAccess::AllFormsValid() const
{
    engine::LogInfo("email=" + std::string(emailCorrect ? "True" : "False") + ",countrycorrect= "
        + (countryCorrect ? "True" : "False"));
    return emailCorrect && countryCorrect && password1Correct && password2Correct && termsAccepted;
}

void CreateProfileAccess::ContinueNextStep()
{
    engine::Spawn(Continue(this));
}

engine::Task<void> CreateProfileAccess::Continue(engine::Handle<CreateProfileAccess> self)
{
    if (engine::Node* error = self->generalMessageError.getIfAlive())
        error->SetActive(false);
    if (!self->emailCorrect) {
        const std::string email = self->emailField->text();
        bool accepted = false;
        // Only a non-empty address goes to the check, so an empty one stays refused without a
        // request.
        if (!email.empty()) {
            auto check = self->checker->CheckEmail(email);
            accepted = co_await std::move(check);
        }
        if (accepted) {
            AccountsHost::Current().profile().SaveData(ProfileInfo::eMail, email);
            self->emailCorrect = true;
            if (engine::Text* error = self->emailError.getIfAlive())
                error->node().SetActive(false);
        } else if (email.empty() && self->emailError) {
            self->emailError->text = std::string(CheckProfileFields::badFormatMessage);
            self->emailError->node().SetActive(true);
        }
    }
    if (!self->AllFormsValid()) {
        // The fields' own lines say what is wrong with them; the terms say it under their box.
        const bool fieldsValid
            = self->emailCorrect && self->countryCorrect && self->password1Correct && self->password2Correct;
        // With all four field flags true and just the terms missing, fieldsValid is true: the
        // general message stays hidden and the terms line shows alone.
        if (engine::Node* error = self->generalMessageError.getIfAlive())
            error->SetActive(!fieldsValid);
        if (engine::Node* error = self->termsError.getIfAlive())
            error->SetActive(!self->termsAccepted);
        co_return;
    }
    AccountsHost::Current().ChangeContext("CompleteProfile");
}

void CompleteProfileAccess::Continue()
{
    if (_busy)
        return;
    CheckProfileFields& fields = checker.get();
    // An untouched birthday stays unknown; a birthday the wheels show is
    // checked before anything is sent.
    DataPickerAdapterBridge* wheels = birthday.getIfAlive();
    if (wheels && wheels->changed()) {
        const BirthdayVerdict verdict = CheckProfileFields::CheckBirthday(wheels->Date());
        // Only TooYoung has its own text; a malformed date shares the one for a future date.
        if (verdict != BirthdayVerdict::Accepted) {
            ShowNumberedText(
                birthdayError, verdict == BirthdayVerdict::TooYoung ? tooYoungText : futureBirthdayText);
            return;
        }
        wheels->ForceSaveData();
    }
    if (engine::Text* error = birthdayError.getIfAlive())
        error->node().SetActive(false);
    fields.SaveName(userName->text());
    fields.SaveSurame(userSurname->text());
    // The gender was saved when it was picked.
    engine::Spawn(Create(this, false));
}

void CompleteProfileAccess::SkipStep()
{
    if (!_busy)
        engine::Spawn(Create(this, true));
}

engine::Task<void> CompleteProfileAccess::Create(engine::Handle<CompleteProfileAccess> self, bool minimal)
{
    self->_busy = true;
    AccountsHost& host = AccountsHost::Current();
    ProfileController& profile = host.profile();
    try {
        auto creation = minimal ? profile.CreateProfileMinimal() : profile.CreateProfile();
        co_await std::move(creation);
    } catch (const RequestFailed&) {
        // The service's reason is on the error pop-up; the form stays as typed.
        if (CompleteProfileAccess* screen = self.getIfAlive())
            screen->_busy = false;
        co_return;
    }
    // _busy is left true on success, so this screen cannot start a second creation while the
    // context changes; host was taken before the wait, so nothing here needs the screen to be
    // alive.
    host.ChangeContext("Profile");
}

} // namespace quorin
