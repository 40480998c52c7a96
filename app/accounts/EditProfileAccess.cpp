/*
 * Fills the edit form from the profile controller, sends changes back through it, and changes the
 * password in a separate panel. Saving puts the values into the controller first and then sends
 * them in one coroutine; the password passes local checks, then a check of the current one by the
 * service, and only then the change. Both coroutines share _busy, so neither button starts its
 * work while the other's is waiting, and both look for the screen again through its handle after
 * the wait.
 */
#include "app/accounts/EditProfileAccess.h"

#include "app/accounts/AccountTexts.h"
#include "app/accounts/AccountsHost.h"
#include "app/accounts/Encrypter.h"
#include "app/accounts/ProfileController.h"
#include "app/api/NetworkController.h"
#include "app/base/PopUpType.h"
#include "app/base/PopUpsController.h"
#include "app/net/RequestFailed.h"

#include "engine/Spawn.h"

namespace quorin {
namespace {

void Show(engine::Handle<engine::Node>& node, bool shown)
{
    if (engine::Node* target = node.getIfAlive())
        target->SetActive(shown);
}

void Empty(engine::Handle<engine::InputField>& field)
{
    // Cleared without notifying, so emptying a field from code does not count as typing to its
    // listeners.
    if (engine::InputField* target = field.getIfAlive())
        target->SetTextWithoutNotify("");
}

std::string TextOf(const engine::Handle<engine::InputField>& field)
{
    const engine::InputField* target = field.getIfAlive();
    // A field that is gone reads as an empty text.
    return target ? target->text() : std::string();
}

void GenericPopUp(std::string_view title, std::string_view text)
{
    AccountsHost::Current().popUps().DisplayGenericPopUp.Invoke(std::string(title), std::string(text));
}

} // namespace

void EditProfileAccess::Start()
{
    ProfileController& profile = AccountsHost::Current().profile();
    if (engine::InputField* field = userNameField.getIfAlive())
        field->SetTextWithoutNotify(profile.GetUserName());
    if (engine::InputField* field = surnameField.getIfAlive())
        field->SetTextWithoutNotify(profile.GetUserSurname());
    if (engine::Text* label = email.getIfAlive())
        label->text = profile.GetEmail();
    // The address on file is the account's: nothing to check.
    _emailCorrect = true;
    // A gender never given (the service's "1") shows as not given.
    const std::string code = profile.userProfileData.gender.value_or("");
    if (GenderDataGetter* getter = genderGetter.getIfAlive();
        getter && (code == "M" || code == "W" || code == "O"))
        getter->defaultValue = profile.GetGender();
    // An empty or unknown birthday leaves the wheels as they are; changed() then stays false until
    // one is turned, and Save stores no date.
    const std::string year = profile.GetYear();
    if (DataPickerAdapterBridge* wheels = birthday.getIfAlive();
        wheels && !year.empty() && profile.userProfileData.birthday != ProfileController::unknownBirthday)
        wheels->ShowWithoutSaving(year, profile.GetMonth(), profile.GetDay());
    Show(saveButtonObject, false);
    Show(savedMessage, false);
    SetPanelShown(false);
}

void EditProfileAccess::EnableSave()
{
    Show(saveButtonObject, true);
    Show(savedMessage, false);
}

bool EditProfileAccess::ShowBirthdayVerdict(const std::string& date)
{
    const BirthdayVerdict verdict = CheckProfileFields::CheckBirthday(date);
    engine::Text* line = birthdayError.getIfAlive();
    if (verdict == BirthdayVerdict::Accepted) {
        if (line)
            line->node().SetActive(false);
        return true;
    }
    // A malformed date shows the same line as a future one; only TooYoung has its own.
    if (line)
        ShowNumberedText(*line, verdict == BirthdayVerdict::TooYoung ? tooYoungText : futureBirthdayText);
    return false;
}

void EditProfileAccess::Save()
{
    if (!_emailCorrect || _busy)
        return;
    DataPickerAdapterBridge* wheels = birthday.getIfAlive();
    const bool birthdayChanged = wheels && wheels->changed();
    // The date is checked before the first SaveData, so a refused birthday leaves the names in the
    // profile untouched too.
    if (birthdayChanged && !ShowBirthdayVerdict(wheels->Date()))
        return;
    ProfileController& profile = AccountsHost::Current().profile();
    profile.SaveData(ProfileInfo::Name, TextOf(userNameField));
    profile.SaveData(ProfileInfo::Surname, TextOf(surnameField));
    // The gender was saved when it was picked, as the profile's own word:
    // the label shows it in the user's language.
    if (birthdayChanged)
        wheels->ForceSaveData();
    engine::Spawn(SaveAsync(this));
}

engine::Task<void> EditProfileAccess::SaveAsync(engine::Handle<EditProfileAccess> self)
{
    self->_busy = true;
    bool sent = true;
    try {
        co_await AccountsHost::Current().profile().UpdateProfileDataAsync();
    } catch (const RequestFailed&) {
        // The pipeline has shown why; the form keeps what was typed.
        sent = false;
    }
    if (EditProfileAccess* screen = self.getIfAlive()) {
        screen->_busy = false;
        // The save button goes only after a sent update; after a failure it stays for another try.
        if (sent) {
            Show(screen->saveButtonObject, false);
            Show(screen->savedMessage, true);
        }
    }
}

void EditProfileAccess::SetPanelShown(bool shown)
{
    if (engine::CanvasGroup* panel = editPasswordCanvasGroup.getIfAlive()) {
        // All three go together: a panel with alpha 0 that still blocked raycasts would catch taps
        // meant for the screen beneath.
        panel->alpha = shown ? 1.0f : 0.0f;
        panel->blocksRaycasts = shown;
        panel->interactable = shown;
    }
}

void EditProfileAccess::OpenPasswordPanel()
{
    HidePasswordErrors();
    SetPanelShown(true);
}

void EditProfileAccess::ClosePasswordPanel()
{
    ClearPasswordFields();
    HidePasswordErrors();
    SetPanelShown(false);
}

void EditProfileAccess::HidePasswordErrors()
{
    Show(errorCurrentPassword, false);
    Show(errorFirstPassword, false);
    Show(errorSecondPassword, false);
}

void EditProfileAccess::ClearPasswordFields()
{
    Empty(currentPasswordField);
    Empty(newPasswordField1);
    Empty(newPasswordField2);
}

void EditProfileAccess::OnChangePasswordButton()
{
    if (_busy)
        return;
    HidePasswordErrors();
    const std::string current = TextOf(currentPasswordField);
    const std::string first = TextOf(newPasswordField1);
    const std::string second = TextOf(newPasswordField2);
    // The checks run in order and stop at the first failure, so at most one error shows. The
    // current password is tested for length only: "abc" is stopped here, while a digit and a
    // letter are asked of the new one alone.
    if (!CheckProfileFields::CheckMinimumLenght(current, CheckProfileFields::passwordMinLen)) {
        Show(errorCurrentPassword, true);
        return;
    }
    if (!CheckProfileFields::CheckPassword(first)) {
        Show(errorFirstPassword, true);
        return;
    }
    if (second != first) {
        Show(errorSecondPassword, true);
        return;
    }
    // Reached only when the new password is valid and typed twice alike; changing a password to
    // itself would achieve nothing, so no request is sent.
    if (current == first) {
        GenericPopUp(errorTitle, samePasswordText);
        return;
    }
    checkCurrentPasswordInAPI(current);
}

void EditProfileAccess::checkCurrentPasswordInAPI(std::string currentPwd)
{
    // The new password is read from its field here, not passed in, so a caller must have checked
    // that field first, as OnChangePasswordButton does.
    engine::Spawn(ChangePasswordAsync(this, std::move(currentPwd), TextOf(newPasswordField1)));
}

engine::Task<void> EditProfileAccess::ChangePasswordAsync(
    engine::Handle<EditProfileAccess> self, std::string currentPwd, std::string newPwd)
{
    self->_busy = true;
    AccountsHost& host = AccountsHost::Current();
    NetworkController& network = host.network();
    const std::string address = host.profile().GetEmail();
    bool matches = false;
    bool changed = false;
    try {
        matches = co_await network.CheckCurrentPassword(address, Encrypter::SHA1_Encrypt_String(currentPwd));
        // matches is settled before the change is tried: if ChangePassword itself throws, it is
        // still true and the end is the not-changed message.
        if (matches)
            changed = co_await network.ChangePassword(currentPwd, newPwd);
    } catch (const RequestFailed&) {
        changed = false;
    }
    // With the screen gone there is nothing to reset, and no pop-up is raised for the result.
    EditProfileAccess* screen = self.getIfAlive();
    if (!screen)
        co_return;
    screen->_busy = false;
    if (!matches) {
        GenericPopUp(errorTitle, wrongCurrentText);
        screen->ClearPasswordFields();
        Show(screen->errorCurrentPassword, true);
        co_return;
    }
    if (changed)
        screen->OnChangePassCorrect();
    else
        screen->OnChangePassIncorrect();
}

void EditProfileAccess::OnChangePassCorrect()
{
    SetPanelShown(false);
    ClearPasswordFields();
    HidePasswordErrors();
    GenericPopUp(changedTitle, changedText);
}

void EditProfileAccess::OnChangePassIncorrect()
{
    // The panel stays open with empty fields, so the user can try again at once.
    ClearPasswordFields();
    GenericPopUp(errorTitle, notChangedText);
}

void EditProfileAccess::DeleteAccount()
{
    // This only asks: the deletion starts from the confirmation's own button.
    AccountsHost::Current().popUps().openPopUp.Invoke(PopUpType::DeleteAccountConfirmation);
}

} // namespace quorin
