/*
 * Serves the profile endpoints of the API and the browser pages that finish a password reset. The
 * API handlers validate input and report refusals by throwing ApiError, while the reset pages
 * answer bad tokens and forms with a page of their own. Throttling has two halves: a check before
 * the work and a count once the outcome is known, so each throttled handler decides which outcomes
 * use up the allowance. A reset spans two requests, joined by a random token that is mailed in
 * clear but stored as a hash.
 */
#include "service/api/AccountRoutes.h"

#include "service/accounts/EmailAddress.h"
#include "service/accounts/ResetMailTexts.h"
#include "service/api/ApiError.h"
#include "service/api/JsonInput.h"
#include "service/api/Login.h"
#include "service/api/PasswordResetPage.h"
#include "service/api/RandomId.h"
#include "service/api/Replies.h"
#include "service/api/Sha.h"
#include "service/store/TextFolding.h"

namespace service {

namespace {

// These length limits are compared with std::string::size(), so they count bytes: a name in a
// non-Latin script reaches them with fewer characters.
constexpr std::size_t maxNameLength = 100;
constexpr std::size_t maxGenderLength = 16;
constexpr std::size_t resetTokenBytes = 32;
constexpr std::string_view unknownBirthday = "1900-01-01";
constexpr std::string_view defaultGender = "1";

bool IsLeapYear(int year)
{
    // 2024 and 2000 are leap years, 1900 is not: centuries need to be divisible by 400.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // `month` must be 1 to 12, since it indexes the table; IsDate checks that before calling.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsDate(std::string_view text)
{
    // The length check comes first because the fixed positions below are read without further
    // bounds checks.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (const std::size_t i : { 0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u }) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    const int year = (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    const int month = (text[5] - '0') * 10 + (text[6] - '0');
    const int day = (text[8] - '0') * 10 + (text[9] - '0');
    // The order matters: the month is known to be valid before DaysInMonth uses it. "2023-02-29"
    // fails here, as February 2023 has 28 days, while "2024-02-29" passes.
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

std::string Capped(
    std::optional<std::string> value, std::string_view fallback, std::size_t limit, const char* field)
{
    // An absent value becomes the fallback, and the limit applies to whichever was chosen. Text
    // over the limit is refused with 400, not cut.
    std::string text = value.value_or(std::string(fallback));
    if (text.size() > limit)
        throw ApiError(400, std::string("Field '") + field + "' is too long");
    return text;
}

// Fields of the creation and update records that both share.
void ReadPersonalFields(const JsonInput& body, ProfileRecord& profile)
{
    // A field missing from the body leaves the profile's value alone, which lets Update change a
    // few fields and Create keep the record's defaults. An empty birthday is different: it is
    // present, and sets the placeholder date.
    if (const auto birthday = body.String("birthday")) {
        const std::string value = birthday->empty() ? std::string(unknownBirthday) : *birthday;
        if (!IsDate(value))
            throw ApiError(400, "Field 'birthday' must be a date written YYYY-MM-DD");
        profile.birthday = value;
    }
    // As with the birthday, an empty text selects the default instead of being stored.
    if (const auto gender = body.String("gender"))
        profile.gender
            = Capped(gender->empty() ? std::string(defaultGender) : *gender, "", maxGenderLength, "gender");
    if (const auto name = body.String("name"))
        profile.name = Capped(name, "", maxNameLength, "name");
    if (const auto surname = body.String("surname"))
        profile.surname = Capped(surname, "", maxNameLength, "surname");
    if (const auto country = body.Int("country_code")) {
        if (*country < 0)
            throw ApiError(400, "Field 'country_code' must be 0 or more");
        profile.countryCode = *country;
    }
    if (const auto allow = body.Bool("allow_comms"))
        profile.allowComms = *allow;
}

std::string RequireEmail(const std::string& email)
{
    if (!IsPlausibleEmail(email))
        throw ApiError(400, "Invalid e-mail address");
    return email;
}

// Throttling keys: one per account (by address, compared without case) and
// one per client address, for each kind of attempt.
std::string AccountKey(const char* kind, const std::string& email)
{
    return std::string(kind) + ":account:" + LowerAscii(email);
}

std::string AddressKey(const char* kind, const std::string& address)
{
    return std::string(kind) + ":address:" + address;
}

std::string Replace(std::string text, std::string_view placeholder, const std::string& value)
{
    // The search resumes behind the inserted value, so a value that contains the placeholder is
    // not expanded again and the loop ends.
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace

void AccountRoutes::Register(Router& router)
{
    using A = Router::Access;
    // The handlers capture `this`, so this object must outlive the router's use of them. Param(0)
    // in a handler is the one placeholder of its pattern.
    router.Add("POST", "user_profiles", A::Session, [this](RequestContext& c) { return Create(c); });
    router.Add("GET", "user_profiles/by_email/{email}/exists", A::Session,
        [this](RequestContext& c) { return EmailExists(c); });
    router.Add("POST", "user_profiles/by_email/{email}/actions/authenticate", A::Session,
        [this](RequestContext& c) { return Authenticate(c); });
    router.Add("GET", "user_profiles/by_email/{email}/actions/send_forgotten_password_mail", A::Session,
        [this](RequestContext& c) { return SendForgottenPasswordMail(c); });
    router.Add("GET", "user_profiles/{guid}", A::Session, [this](RequestContext& c) { return Read(c); });
    router.Add("PUT", "user_profiles/{guid}", A::Session, [this](RequestContext& c) { return Update(c); });
    router.Add("PUT", "user_profiles/{guid}/password", A::Session,
        [this](RequestContext& c) { return ChangePassword(c); });
    router.Add("DELETE", "user_profiles/{guid}", A::Session, [this](RequestContext& c) { return Delete(c); });
    // The page the reset mail links to, opened in a browser: no session there.
    router.Add("GET", "password_reset/{token}", A::Open, [this](RequestContext& c) { return ResetForm(c); });
    router.Add("POST", "password_reset/{token}", A::Open, [this](RequestContext& c) { return Reset(c); });
}

ProfileRecord AccountRoutes::RequireProfile(const std::string& guid) const
{
    auto profile = _accounts.FindProfile(guid);
    if (!profile)
        throw ApiError(404, ErrorText::unknownProfile);
    return *profile;
}

void AccountRoutes::RequireUnthrottled(
    const std::string& key, const ThrottleRule& rule, std::int64_t now, const std::string& refusal) const
{
    // This only checks; callers record attempts themselves with Count. The remaining seconds go
    // both into the message and, as a number, into the error.
    if (const auto wait = _throttle.Blocked(key, rule, now))
        throw ApiError(429, refusal + "; try again in " + std::to_string(*wait) + " seconds", *wait);
}

std::string AccountRoutes::RequireClientDigest(const JsonInput& body, const char* field) const
{
    const std::string digest = body.RequiredString(field);
    if (!PasswordHasher::IsClientDigest(digest))
        throw ApiError(
            400, std::string("Field '") + field + "' must be a 40-character hexadecimal SHA-1 digest");
    return digest;
}

Response AccountRoutes::Create(RequestContext& context)
{
    const auto body = JsonInput::Parse(context.request.body);
    ProfileRecord profile;
    profile.email = RequireEmail(body.RequiredString("email"));
    const std::string digest = RequireClientDigest(body, "hpassword");
    ReadPersonalFields(body, profile);
    const std::string addressKey = AddressKey("create", context.request.clientAddress);
    // Checked before hashing, so a throttled address cannot make the server spend time on PBKDF2.
    RequireUnthrottled(addressKey, _config.accountsPerAddress, context.NowSeconds(),
        "Too many new accounts from this address");
    profile.guid = RandomHex();
    profile.creationTime = context.NowSeconds();
    profile.passwordHash = _hasher.Hash(digest);
    // The insert itself reports an address already taken, so no separate lookup is needed that
    // another request could overtake.
    if (!_accounts.InsertProfile(profile))
        throw ApiError(409, "A UserProfile with that e-mail already exists");
    // Reached only after a successful insert: invalid bodies and duplicate addresses do not use up
    // the allowance.
    _throttle.Count(addressKey, _config.accountsPerAddress, context.NowSeconds());
    return JsonReply(ProfileJson(profile), 201);
}

Response AccountRoutes::EmailExists(RequestContext& context)
{
    // An unknown address is a normal answer here, given as code 0 in the reply and not as a 404
    // error.
    const bool exists = _accounts.FindProfileByEmail(context.Param(0)).has_value();
    return JsonReply(exists ? EndPointReturnJson(1, "Exists") : EndPointReturnJson(0, "Not found"));
}

Response AccountRoutes::Authenticate(RequestContext& context)
{
    const auto body = JsonInput::Parse(context.request.body);
    const std::string digest = RequireClientDigest(body, "hpassword");
    const std::int64_t now = context.NowSeconds();
    const std::string accountKey = AccountKey("login", context.Param(0));
    const std::string addressKey = AddressKey("login", context.request.clientAddress);
    // Refused before the password is looked at: once throttled, even the right
    // one waits, or guessing would only slow down.
    RequireUnthrottled(
        addressKey, _config.failedLoginsPerAddress, now, "Too many failed logins from this address");
    RequireUnthrottled(
        accountKey, _config.failedLoginsPerAccount, now, "Too many failed logins for this account");
    const auto profile = _accounts.FindProfileByEmail(context.Param(0));
    if (!profile) {
        // There is no account to protect, so only the address counter grows; trying many unknown
        // e-mails from one place still runs into its limit.
        _throttle.Count(addressKey, _config.failedLoginsPerAddress, now);
        throw ApiError(404, ErrorText::unknownProfile);
    }
    // Both texts: the app's pop-up explains a failed login by the first, and
    // its password handling looks for the second.
    if (!_hasher.Verify(digest, profile->passwordHash)) {
        // A wrong password counts twice: the address counter catches one client trying many
        // accounts, the account counter many clients trying one.
        _throttle.Count(addressKey, _config.failedLoginsPerAddress, now);
        _throttle.Count(accountKey, _config.failedLoginsPerAccount, now);
        throw ApiError(401, std::string("Login unsuccessful: ") + ErrorText::wrongPassword);
    }
    // Only the account's failures are cleared. The address counter stays, so logging in to one
    // account does not wipe out failures against others.
    _throttle.Forget(accountKey);
    _sessions.SetSessionProfile(context.Session().guid, profile->guid);
    return JsonReply(GuidJson(profile->guid));
}

Response AccountRoutes::SendForgottenPasswordMail(RequestContext& context)
{
    const auto profile = _accounts.FindProfileByEmail(context.Param(0));
    if (!profile)
        throw ApiError(404, ErrorText::unknownProfile);
    // Built from the stored address, so the counter belongs to the profile found and not to the
    // spelling in the request.
    const std::string mailKey = AccountKey("reset_mail", profile->email);
    RequireUnthrottled(
        mailKey, _config.resetMailsPerAccount, context.NowSeconds(), "Too many reset mails for this account");
    const std::string token = RandomHex(resetTokenBytes);
    const auto validity = _config.passwordResetValidity.count();
    // Only the token's SHA-256 is stored, so reading the table does not yield working links; Reset
    // hashes the token it receives in the same way to find the row. The validity is in seconds and
    // is stored as an absolute expiry time.
    _accounts.InsertPasswordReset(Sha256Hex(token), profile->guid, context.NowSeconds() + validity);

    const ResetMailText text = ResetMailTextFor(context.Session().locale);
    std::string body = Replace(text.body, "{link}", context.publicBase + "/password_reset/" + token);
    // Whole minutes, rounded down: 1800 seconds reads as 30.
    body = Replace(body, "{minutes}", std::to_string(validity / 60));
    _outbox.Write(Mail { _config.mailFrom, profile->email, text.subject, body }, context.now);
    // Counted after the mail is written; if Write throws, the attempt does not use up the
    // allowance.
    _throttle.Count(mailKey, _config.resetMailsPerAccount, context.NowSeconds());
    return JsonReply(EndPointReturnJson(200, "Mail sent"));
}

Response AccountRoutes::Read(RequestContext& context)
{
    // Ownership is checked before the profile is looked up.
    RequireOwnProfile(context, context.Param(0));
    return JsonReply(ProfileJson(RequireProfile(context.Param(0))));
}

Response AccountRoutes::Update(RequestContext& context)
{
    RequireOwnProfile(context, context.Param(0));
    const auto body = JsonInput::Parse(context.request.body);
    ProfileRecord profile = RequireProfile(context.Param(0));
    // The new values are laid over the stored record, so fields left out of the body survive the
    // write. The e-mail and password hash are not read here and stay as they were.
    ReadPersonalFields(body, profile);
    _accounts.UpdateProfile(profile);
    return JsonReply(ProfileJson(profile));
}

Response AccountRoutes::ChangePassword(RequestContext& context)
{
    RequireOwnProfile(context, context.Param(0));
    const auto body = JsonInput::Parse(context.request.body);
    // Both digests are checked for form before any hashing, so a malformed request takes no turn
    // at the gate.
    const std::string newDigest = RequireClientDigest(body, "new_password_hash");
    const std::string oldDigest = RequireClientDigest(body, "old_password_hash");
    const ProfileRecord profile = RequireProfile(context.Param(0));
    if (!_hasher.Verify(oldDigest, profile.passwordHash))
        throw ApiError(401, ErrorText::wrongPassword);
    // Verify has already given back its turn, so Hash queues for a new one. If that throws Busy,
    // the old password remains in force.
    _accounts.SetPasswordHash(profile.guid, _hasher.Hash(newDigest));
    return JsonReply(EndPointReturnJson(200, "Password changed"));
}

Response AccountRoutes::Delete(RequestContext& context)
{
    RequireOwnProfile(context, context.Param(0));
    // A profile that is already gone gives 404 here instead of a success reply.
    const ProfileRecord profile = RequireProfile(context.Param(0));
    _accounts.DeleteProfile(profile.guid);
    return JsonReply(EndPointReturnJson(200, "UserProfile deleted"));
}

Response AccountRoutes::ResetForm(RequestContext& context)
{
    // Looks at the token alone, without asking the store: an expired or used token still gets the
    // form and is turned down when Reset receives it.
    if (!IsResetToken(context.Param(0)))
        return ResetPage(404, PageKind::Invalid, "");
    return ResetPage(200, PageKind::Form, context.Param(0));
}

Response AccountRoutes::Reset(RequestContext& context)
{
    const std::string& token = context.Param(0);
    if (!IsResetToken(token))
        return ResetPage(404, PageKind::Invalid, "");
    const auto fields = ParseResetForm(context.request.body);
    // Checked before the token is consumed, so a typing mistake does not cost the user the link;
    // the page is shown again with the same token. A missing confirmation differs from a present
    // password and is refused too.
    if (!fields.password || fields.password->empty() || fields.password != fields.confirmation
        || fields.password->size() > maxResetPasswordBytes)
        return ResetPage(400, PageKind::Mismatch, token);
    // Yields the guid of the token's profile, or nothing, in which case the password stays
    // unchanged.
    const auto profile = _accounts.ConsumePasswordReset(Sha256Hex(token), context.NowSeconds());
    if (!profile)
        return ResetPage(404, PageKind::Invalid, "");
    // The app sends the SHA-1 hex of the UTF-8 password; store what it will send.
    _accounts.SetPasswordHash(*profile, _hasher.Hash(Sha1Hex(*fields.password)));
    return ResetPage(200, PageKind::Done, "");
}

} // namespace service
