/*
 * Checks the fields of a profile form, passes values on to the profile controller and reports
 * verdicts through events. The format checks work on the given text alone; the email is also
 * looked up over the network, so its check is a coroutine. Email and password are saved only after
 * passing, while the other fields are saved as given. _currentPassword carries the last accepted
 * password to the later comparison.
 */
#include "app/accounts/CheckProfileFields.h"

#include "app/accounts/AccountsHost.h"
#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"

#include "engine/Spawn.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace quorin {
namespace {

constexpr std::size_t localPartCap = 64;
constexpr std::size_t labelCap = 63;

// The code points of UTF-8 text; a broken sequence counts as one U+FFFD.
std::vector<char32_t> CodePoints(std::string_view text)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the length; 0 marks a byte that cannot start a
        // sequence, such as a stray continuation byte.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits, and each following byte adds six more. For C3 A9, C3 &
        // 1F = 3, then (3 << 6) | 29 = E9, which is "é".
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        bool broken = false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            broken = broken || (next >> 6) != 0x2;
            point = (point << 6) | (next & 0x3F);
        }
        points.push_back(broken ? 0xFFFD : point);
        i += broken ? 1 : length;
    }
    return points;
}

// Letters of any script, without a table of Unicode: ASCII and Latin-1
// letters, and everything from the Latin extensions up except the blocks of
// punctuation, symbols and emoji.
bool IsLetter(char32_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    // D7 and F7 are the multiplication and division signs amid the Latin-1 letters. U+FFFD is
    // refused so that broken bytes cannot pass as a letter.
    if (c < 0xC0 || c == 0xD7 || c == 0xF7 || c == 0xFFFD)
        return false;
    const bool symbolBlock = (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F)
        || (c >= 0xFE00 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF20) || (c >= 0x1F000 && c <= 0x1FFFF);
    return !symbolBlock;
}

// The dot is left out because its place matters: IsEmailFormatValid checks it separately. Bytes
// above 7F fail, so the local part is ASCII.
bool IsAtext(char c)
{
    static constexpr std::string_view specials = "!#$%&'*+/=?^_`{|}~-";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || specials.find(c) != std::string_view::npos;
}

bool IsLabel(std::string_view label)
{
    if (label.empty() || label.size() > labelCap || label.front() == '-' || label.back() == '-')
        return false;
    for (const char c : label)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

// A whole number of exactly `digits` digits.
bool ReadNumber(std::string_view text, std::size_t digits, int& number)
{
    if (text.size() != digits)
        return false;
    // from_chars stops at the first character it cannot use: "1x" yields 1 with end short of the
    // text, which the check on end refuses.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

BirthdayVerdict CheckProfileFields::CheckBirthday(
    std::string_view birthday, std::chrono::year_month_day today)
{
    namespace chr = std::chrono;
    // No birthday given is a valid answer, so the age is not checked then.
    if (birthday.empty() || birthday == ProfileController::unknownBirthday)
        return BirthdayVerdict::Accepted;
    int y = 0;
    int m = 0;
    int d = 0;
    // The size is tested first, which keeps the indexing and the substrings in range.
    if (birthday.size() != 10 || birthday[4] != '-' || birthday[7] != '-'
        || !ReadNumber(birthday.substr(0, 4), 4, y) || !ReadNumber(birthday.substr(5, 2), 2, m)
        || !ReadNumber(birthday.substr(8, 2), 2, d))
        return BirthdayVerdict::Malformed;
    const chr::year_month_day born { chr::year { y }, chr::month { static_cast<unsigned>(m) },
        chr::day { static_cast<unsigned>(d) } };
    // Refuses dates such as 2023-02-30; the conversions to sys_days below need a real date.
    if (!born.ok())
        return BirthdayVerdict::Malformed;
    if (chr::sys_days(born) > chr::sys_days(today))
        return BirthdayVerdict::InTheFuture;
    // Born on 29 February: the birthday of a common year is 1 March.
    const chr::year_month_day comingOfAge { born.year() + chr::years { minimumAge }, born.month(),
        born.day() };
    // If the age is reached in 2021, 2021-02-29 does not exist, so the last day of February plus
    // one gives 2021-03-01.
    const chr::sys_days ofAge = comingOfAge.ok()
        ? chr::sys_days(comingOfAge)
        : chr::sys_days(comingOfAge.year() / born.month() / chr::last) + chr::days { 1 };
    // On the day itself the two are equal, which is old enough.
    return ofAge > chr::sys_days(today) ? BirthdayVerdict::TooYoung : BirthdayVerdict::Accepted;
}

// Drops the time of day, so the comparison is between whole days.
BirthdayVerdict CheckProfileFields::CheckBirthday(std::string_view birthday)
{
    const auto today = std::chrono::floor<std::chrono::days>(EnvironmentDataManager::Now());
    return CheckBirthday(birthday, std::chrono::year_month_day { today });
}

bool CheckProfileFields::IsEmailFormatValid(std::string_view address)
{
    if (address.empty() || address.size() > fieldCaps::email)
        return false;
    // Splits at the last "@"; an earlier one lands in the local part and fails IsAtext there.
    const std::size_t at = address.rfind('@');
    // The index of the "@" is also the length of the local part in bytes.
    if (at == std::string_view::npos || at == 0 || at > localPartCap)
        return false;
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos)
        return false;
    for (const char c : local)
        if (c != '.' && !IsAtext(c))
            return false;
    // Counts the dots, not the labels, as the break skips the last increment: "mail.example.org"
    // gives 2, while "localhost" gives 0 and is refused. A trailing dot leaves an empty label,
    // which IsLabel refuses.
    int labels = 0;
    for (std::size_t from = 0;; ++labels) {
        const std::size_t dot = domain.find('.', from);
        if (!IsLabel(domain.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from)))
            return false;
        if (dot == std::string_view::npos)
            break;
        from = dot + 1;
    }
    return labels >= 1;
}

bool CheckProfileFields::CheckPassword(std::string_view password)
{
    // Lengths are measured in code points, so "é" counts once although it takes two bytes. Only
    // ASCII digits count as digits.
    const std::vector<char32_t> points = CodePoints(password);
    if (points.size() < passwordMinLen || points.size() > fieldCaps::password)
        return false;
    bool digit = false;
    bool letter = false;
    for (const char32_t c : points) {
        digit = digit || (c >= '0' && c <= '9');
        letter = letter || IsLetter(c);
    }
    return digit && letter;
}

bool CheckProfileFields::CheckMinimumLenght(std::string_view text, std::size_t minLenght)
{
    return CodePoints(text).size() >= minLenght;
}

bool CheckProfileFields::CheckMaximumLenght(std::string_view text, std::size_t maxLenght)
{
    return CodePoints(text).size() <= maxLenght;
}

ProfileController& CheckProfileFields::profile()
{
    return AccountsHost::Current().profile();
}

engine::Task<bool> CheckProfileFields::CheckEmail(std::string emailAddress)
{
    if (!IsEmailFormatValid(emailAddress)) {
        onEmailIncorrect.Invoke(std::string(badFormatMessage));
        co_return false;
    }
    // The object may go while the lookup is under way, so what follows the wait uses a handle
    // instead of this.
    const engine::Handle<CheckProfileFields> self(this);
    auto lookup = AccountsHost::Current().network().GetExistMail(emailAddress);
    const bool taken = co_await std::move(lookup);
    if (taken) {
        self->onEmailIncorrect.Invoke(std::string(registeredMessage));
        co_return false;
    }
    co_return true;
}

void CheckProfileFields::SaveEmail(std::string mail)
{
    engine::Spawn(SaveEmailAsync(this, std::move(mail)));
}

// Handle and mail are taken by value, so they live in the coroutine after SaveEmail has returned.
// A refused address saves nothing, and CheckEmail has already reported it. The success event comes
// after SaveData, so listeners find the new mail in place.
engine::Task<void> CheckProfileFields::SaveEmailAsync(engine::Handle<CheckProfileFields> self, std::string mail)
{
    auto check = self->CheckEmail(mail);
    const bool accepted = co_await std::move(check);
    if (!accepted)
        co_return;
    self->profile().SaveData(ProfileInfo::eMail, mail);
    self->onCurrentMailCorrect.Invoke();
}

void CheckProfileFields::SaveName(const std::string& name)
{
    profile().SaveData(ProfileInfo::Name, name);
}

void CheckProfileFields::SaveSurame(const std::string& surname)
{
    profile().SaveData(ProfileInfo::Surname, surname);
}

void CheckProfileFields::SaveGender(const std::string& gender)
{
    profile().SaveData(ProfileInfo::Gender, gender);
}

void CheckProfileFields::SaveCountry(const std::string& countryCode)
{
    profile().SaveData(ProfileInfo::CountryCode, countryCode);
}

void CheckProfileFields::SaveBirthday()
{
    // Nothing is padded: the parts must come as "2010", "03" and "05" to give the ten characters
    // CheckBirthday expects.
    profile().SaveData(ProfileInfo::Birthday, year + "-" + month + "-" + day);
}

void CheckProfileFields::SaveCommunications(bool agree)
{
    profile().SaveData(ProfileInfo::AllowComms, agree ? "true" : "false");
}

void CheckProfileFields::CheckPasswordSimple(const std::string& password)
{
    // Remembers an accepted password for ComparePassword without saving it to the profile. A
    // refused one leaves the earlier _currentPassword as it was.
    if (!CheckPassword(password)) {
        onPasswordIncorrect.Invoke();
        return;
    }
    _currentPassword = password;
    onPasswordCorrect.Invoke();
}

void CheckProfileFields::SavePassword(const std::string& password)
{
    if (!CheckPassword(password)) {
        onPasswordIncorrect.Invoke();
        return;
    }
    _currentPassword = password;
    // Saved before the event, so a listener that moves on finds the password in the profile.
    profile().SaveData(ProfileInfo::Password, password);
    onPasswordCorrect.Invoke();
}

void CheckProfileFields::ComparePassword(const std::string& passwordToCompare)
{
    // Compares with the last password that passed a check, not with whatever the field holds now.
    if (passwordToCompare != _currentPassword)
        onPasswordsDifferent.Invoke();
    else
        onRepeatedPasswordCorrect.Invoke();
}

} // namespace quorin
