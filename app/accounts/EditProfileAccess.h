#pragma once

#include "app/accounts/CheckProfileFields.h"
#include "app/accounts/DataPickerAdapterBridge.h"
#include "app/accounts/GenericDataFormGetter.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <string>

namespace quorin {

// The profile's edit screen: name, surname, gender and birthday, sent as
// one update; the password change in its own panel; the way to delete the
// account. The e-mail is shown, not edited: the service's update does not
// take one.
class EditProfileAccess final : public engine::Component {
public:
    static constexpr std::string_view errorTitle = "Error";
    static constexpr std::string_view samePasswordText
        = "La anterior contraseña y la nueva no pueden coincidir.";
    static constexpr std::string_view wrongCurrentText = "Tu contraseña actual es incorrecta.";
    static constexpr std::string_view changedTitle = "Contraseña Cambiada";
    static constexpr std::string_view changedText = "Tu contraseña se ha cambiado correctamente.";
    static constexpr std::string_view notChangedText
        = "No se ha podido cambiar tu contraseña, revisa tus datos.";

    void SetEmailStatus(bool correct) { _emailCorrect = correct; }
    // A field changed: the save button shows.
    void EnableSave();
    // Checks the birthday, then sends the profile. Started, not awaited.
    void Save();
    void OpenPasswordPanel();
    void ClosePasswordPanel();
    void OnChangePasswordButton();
    // Started, not awaited.
    void checkCurrentPasswordInAPI(std::string currentPwd);
    void OnChangePassCorrect();
    void OnChangePassIncorrect();
    void DeleteAccount();

    // Set by the screen design.
    engine::Handle<engine::Node> saveButtonObject;
    engine::Handle<engine::Node> savedMessage;
    engine::Handle<engine::InputField> userNameField;
    engine::Handle<engine::InputField> surnameField;
    engine::Handle<engine::Text> email;
    engine::Handle<engine::Text> gender;
    engine::Handle<engine::Text> birthdayError;
    engine::Handle<GenderDataGetter> genderGetter;
    engine::Handle<DataPickerAdapterBridge> birthday;
    engine::Handle<engine::InputField> currentPasswordField;
    engine::Handle<engine::InputField> newPasswordField1;
    engine::Handle<engine::InputField> newPasswordField2;
    engine::Handle<engine::CanvasGroup> editPasswordCanvasGroup;
    engine::Handle<engine::Node> errorCurrentPassword;
    engine::Handle<engine::Node> errorFirstPassword;
    engine::Handle<engine::Node> errorSecondPassword;
    engine::Handle<CheckProfileFields> checker;

    // The texts of the birthday's errors.
    int futureBirthdayText { -1 };
    int tooYoungText { -1 };

protected:
    void Start() override;

private:
    static engine::Task<void> SaveAsync(engine::Handle<EditProfileAccess> self);
    static engine::Task<void> ChangePasswordAsync(
        engine::Handle<EditProfileAccess> self, std::string currentPwd, std::string newPwd);
    // The birthday's verdict shown under the wheels; whether it may be sent.
    bool ShowBirthdayVerdict(const std::string& date);
    void HidePasswordErrors();
    void ClearPasswordFields();
    void SetPanelShown(bool shown);

    bool _emailCorrect { false };
    bool _busy { false };
};

} // namespace quorin
