#pragma once

#include "app/accounts/ProfileController.h"

#include "engine/Component.h"
#include "engine/DesignEvent.h"
#include "engine/Handle.h"
#include "engine/Task.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace quorin {

// The longest text each account field takes: the fields stop typing there
// and the checks refuse longer values that arrive by other ways (a paste).
namespace fieldCaps {
inline constexpr std::size_t email = 254; // the longest address mail can carry
inline constexpr std::size_t password = 64;
inline constexpr std::size_t name = 50;
inline constexpr std::size_t surname = 80;
} // namespace fieldCaps

// What a form makes of a birthday.
enum class BirthdayVerdict { Accepted, Malformed, InTheFuture, TooYoung };

// Checks the account forms' fields and keeps each accepted value in the
// profile controller; the forms' error lines listen to its events.
class CheckProfileFields final : public engine::Component {
public:
    static constexpr std::string_view badFormatMessage = "Este formato no es válido";
    static constexpr std::string_view registeredMessage = "Este correo ya ha sido registrado";

    // Mail-address syntax (dot-atom local part, a domain of at least two
    // labels), within the cap; asks nothing of the service.
    static bool IsEmailFormatValid(std::string_view address);
    // At least passwordMinLen characters, a digit and a letter of any
    // script, within the cap.
    static bool CheckPassword(std::string_view password);
    // A birthday as the forms save it, year-month-day; empty and the
    // unknown birthday are accepted, as the forms may leave it out.
    static BirthdayVerdict CheckBirthday(std::string_view birthday, std::chrono::year_month_day today);
    // The same against today on the app's clock.
    static BirthdayVerdict CheckBirthday(std::string_view birthday);
    static bool CheckMinimumLenght(std::string_view text, std::size_t minLenght);
    static bool CheckMaximumLenght(std::string_view text, std::size_t maxLenght);

    // The format first, then whether the address is taken; gives whether it
    // can open a new account.
    engine::Task<bool> CheckEmail(std::string emailAddress);
    // Started, not awaited.
    void SaveEmail(std::string mail);

    void SaveName(const std::string& name);
    void SaveSurame(const std::string& surname);
    void SaveGender(const std::string& gender);
    void SaveCountry(const std::string& countryCode);
    void SaveDay(std::string value) { day = std::move(value); }
    void SaveMonth(std::string value) { month = std::move(value); }
    void SaveYear(std::string value) { year = std::move(value); }
    void SaveBirthday();
    void SaveCommunications(bool agree);

    void CheckPasswordSimple(const std::string& password);
    void SavePassword(const std::string& password);
    void SetCurrentPassword(const std::string& password) { _currentPassword = password; }
    void ComparePassword(const std::string& passwordToCompare);

    static constexpr std::size_t passwordMinLen = 8;
    // The youngest a user may be: the age of digital consent where the
    // service's users live.
    static constexpr int minimumAge = 14;

    engine::DesignEvent<> onPasswordCorrect;
    engine::DesignEvent<> onPasswordIncorrect;
    engine::DesignEvent<> onRepeatedPasswordCorrect;
    engine::DesignEvent<> onPasswordsDifferent;
    engine::DesignEvent<> onCurrentMailCorrect;
    engine::DesignEvent<const std::string&> onEmailIncorrect;

    std::string day;
    std::string month;
    std::string year;

private:
    static engine::Task<void> SaveEmailAsync(engine::Handle<CheckProfileFields> self, std::string mail);
    ProfileController& profile();

    std::string _currentPassword;
};

} // namespace quorin
