/*
 * Exercises user accounts and favourites through the service's HTTP-style API: requests go in
 * through Call or Handle, and the tests judge the status, the body, the stored profile and the
 * mails in the outbox folder. Logins hang on a session, so most requests name the session they are
 * made on, and a test often uses two to show what one may not do for the other. Time is the
 * fixture's now, which tests move forward by hand to expire sessions and links or to order events.
 */
#include "service/support/ServiceFixture.h"

#include "service/accounts/PasswordHasher.h"
#include "service/api/Sha.h"
#include "service/store/SqliteStore.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace service::testing {
namespace {

using nlohmann::json;

constexpr const char* digest = "5bc321d213e91c51bdc9f308e3206873acf1293f"; // SHA-1 of "password"
// A second well-formed digest that differs from the first; it serves both as the wrong password
// and as the new one.
constexpr const char* otherDigest = "7c4a8d09ca3762af61e59520943dc26494f8941b";

// Gives each account test a fresh session without a login, plus helpers that look behind the API
// at the database and the outbox.
class Accounts : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        session = NewSession();
    }

    // Tries a login on session `on` and returns the raw reply, so callers can check refusals as
    // well as success. The hash is sent as given, which lets a test vary its letter case.
    Response Authenticate(const std::string& email, const std::string& hash, const std::string& on)
    {
        return Call("POST", "/wapi/user_profiles/by_email/" + email + "/actions/authenticate",
            json { { "hpassword", hash } }.dump(), on);
    }

    std::optional<ProfileRecord> StoredProfile(const std::string& email)
    {
        // Opens its own store on the same database file, so the result is what was really saved
        // and not what the API chooses to show.
        SqliteStore store(BaseConfig().databasePath, 1);
        return store.Domains().accounts.FindProfileByEmail(email);
    }

    std::vector<std::filesystem::path> OutboxMails()
    {
        std::vector<std::filesystem::path> mails;
        const auto outbox = directory->Path() / "data" / "outbox";
        // The folder may not exist before the first mail, and directory_iterator would throw then;
        // a missing folder counts as no mails. The order of the result is unspecified, so index it
        // only when a single mail is expected.
        if (std::filesystem::exists(outbox)) {
            for (const auto& entry : std::filesystem::directory_iterator(outbox))
                mails.push_back(entry.path());
        }
        return mails;
    }

    // Guid of the session opened in SetUp. It has no login until a test authenticates on it.
    std::string session;
};

TEST_F(Accounts, CreationStoresOnlyASlowSaltedHashOfTheDigest)
{
    const std::string guid = CreateAndLogIn(session, "ana@example.org", digest);
    const auto stored = StoredProfile("ana@example.org");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->guid, guid);
    EXPECT_EQ(stored->passwordHash.find(digest), std::string::npos);
    EXPECT_EQ(stored->passwordHash.rfind("pbkdf2_sha256$", 0), 0u);
    // Verify takes the digest, not the plain password: the digest is what the client sends and
    // what the slow hash is made from.
    EXPECT_TRUE(PasswordHasher(1).Verify(digest, stored->passwordHash));

    // The digest appears nowhere in the database file either.
    service.reset();
    // The raw bytes are read only after the service is destroyed, so it is no longer writing to
    // the file. The search covers the whole file, not just the profile's own row.
    std::ifstream file(BaseConfig().databasePath, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_EQ(bytes.str().find(digest), std::string::npos);
}

TEST_F(Accounts, EmailIsUniqueWithoutRegardToCaseAndTheCheckSaysExists)
{
    CreateAndLogIn(session, "ana@example.org", digest);
    // Same address in other letter case and with a different password, so the conflict can rest on
    // the address alone.
    const auto again = Call("POST", "/wapi/user_profiles",
        json { { "email", "ANA@Example.org" }, { "hpassword", otherDigest } }.dump(), session);
    EXPECT_EQ(again.status, 409);

    const auto exists = Json(Call("GET", "/wapi/user_profiles/by_email/Ana@example.org/exists", "", session));
    EXPECT_EQ(exists.at("message"), "Exists");
    const auto unknown
        = Json(Call("GET", "/wapi/user_profiles/by_email/bob@example.org/exists", "", session));
    EXPECT_NE(unknown.at("message"), "Exists");
}

// Creates two profiles, one with blank names and one with only the two fields email and hpassword,
// then reads the defaults off the second.
TEST_F(Accounts, MinimalCreationFillsTheDefaults)
{
    const auto created = Call("POST", "/wapi/user_profiles",
        json { { "allow_comms", true }, { "birthday", "1900-01-01" }, { "country_code", 724 },
            { "email", "min@example.org" }, { "gender", "1" }, { "hpassword", digest }, { "name", "" },
            { "surname", "" } }
            .dump(),
        session);
    ASSERT_EQ(created.status, 201) << created.body;
    const auto bare = Call("POST", "/wapi/user_profiles",
        json { { "email", "bare@example.org" }, { "hpassword", digest } }.dump(), session);
    ASSERT_EQ(bare.status, 201) << bare.body;
    const auto record = Json(bare);
    // The defaults equal what the first body sent explicitly, except allow_comms: it was true
    // there and must be false when left out.
    EXPECT_EQ(record.at("birthday"), "1900-01-01");
    EXPECT_EQ(record.at("gender"), "1");
    EXPECT_EQ(record.at("name"), "");
    EXPECT_EQ(record.at("allow_comms"), false);
}

TEST_F(Accounts, LoginRules)
{
    // The account is created on a separate session, so `session` is still logged out when the
    // attempts below begin.
    CreateAndLogIn(NewSession(), "ana@example.org", digest);
    const auto wrong = Authenticate("ana@example.org", otherDigest, session);
    EXPECT_EQ(wrong.status, 401);
    EXPECT_NE(wrong.body.find("Wrong password"), std::string::npos);
    // A known address with a wrong digest gives 401, an unknown address 404, whatever digest comes
    // with it.
    const auto unknown = Authenticate("bob@example.org", digest, session);
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.body, "Can't find the UserProfile");
    // The digest is compared in any letter case, as hex.
    std::string upper = digest;
    // Only the letters a to f change. The cast to unsigned char is needed because toupper is
    // undefined for negative char values.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Authenticate("ana@example.org", upper, session).status, 200);
}

TEST_F(Accounts, ProfileBelongsToTheSessionThatLoggedIn)
{
    const std::string ana = CreateAndLogIn(session, "ana@example.org", digest);
    const auto read = Call("GET", "/wapi/user_profiles/" + ana, "", session);
    ASSERT_EQ(read.status, 200);
    // Checked on the raw text, because the position of a key is lost once nlohmann::json has
    // parsed the object into its sorted map.
    EXPECT_EQ(read.body.find("{\"allow_comms\":"), 0u);
    EXPECT_EQ(Json(read).at("email"), "ana@example.org");
    EXPECT_EQ(Json(read).at("birthday"), "1985-07-23");

    // Another app: its own user key, even on the same address.
    const std::string other = NewSessionRecord("es_ES", "6.33", "127.0.0.1", "device-2").at("guid");
    // This session has no login at all, which gives 401; once Bob is logged in on it below, the
    // same request gives 403.
    const auto noLogin = Call("GET", "/wapi/user_profiles/" + ana, "", other);
    EXPECT_EQ(noLogin.status, 401);
    EXPECT_EQ(noLogin.body, "No UserProfile authenticated on that RecognitionSession");

    const std::string bob = CreateAndLogIn(other, "bob@example.org", otherDigest);
    // Tries each operation on Ana's profile from Bob's session. The password change carries Ana's
    // correct old digest, so its refusal comes from ownership and not from a wrong password.
    for (const auto& [method, target, body] : std::vector<std::tuple<std::string, std::string, std::string>> {
             { "GET", "/wapi/user_profiles/" + ana, "" },
             { "PUT", "/wapi/user_profiles/" + ana, json { { "name", "X" } }.dump() },
             { "PUT", "/wapi/user_profiles/" + ana + "/password",
                 json { { "new_password_hash", otherDigest }, { "old_password_hash", digest } }.dump() },
             { "DELETE", "/wapi/user_profiles/" + ana, "" } }) {
        const auto reply = Call(method, target, body, other);
        EXPECT_EQ(reply.status, 403) << method << " " << target;
        EXPECT_EQ(reply.body, "Can't return the authenticated UserProfile");
    }
    // Ana's profile still exists under its old name, so neither the refused PUT nor the refused
    // DELETE had any effect.
    EXPECT_EQ(Json(Call("GET", "/wapi/user_profiles/" + ana, "", session)).at("name"), "Ana");
    EXPECT_EQ(Call("GET", "/wapi/user_profiles/" + bob, "", other).status, 200);
}

// The app renews its session when the user picks another language; the login goes along only
// for the same app (its user key), from where its last session was made, while that one lives.
TEST_F(Accounts, ANewSessionOfTheSameAppKeepsItsLogin)
{
    const std::string ana = CreateAndLogIn(session, "ana@example.org", digest);
    // Opens a new session for the given locale, address and device and returns its guid; the app
    // version stays fixed so that it plays no part.
    const auto renew = [&](const std::string& locale, const std::string& address, const std::string& device) {
        return NewSessionRecord(locale, "6.33", address, device).at("guid").get<std::string>();
    };
    // Tells whether Ana's profile is readable on a session. A false result must come from a
    // missing login: any other failure, such as 403 or 404, fails the test instead of passing as
    // "not logged in".
    const auto readsAna = [&](const std::string& on, const std::string& address) {
        const auto reply = Call("GET", "/wapi/user_profiles/" + ana, "", on, address);
        EXPECT_TRUE(
            reply.status == 200 || reply.body == "No UserProfile authenticated on that RecognitionSession")
            << reply.status << " " << reply.body;
        return reply.status == 200;
    };

    const std::string catalan = renew("ca_ES", "127.0.0.1", "device-1");
    EXPECT_TRUE(readsAna(catalan, "127.0.0.1"));
    EXPECT_EQ(Json(Call("GET", "/wapi/l10n_str/3", "", catalan)).at("locale"), "ca_ES");
    // An hour on, the English session inherits from the Catalan one, which had itself inherited
    // its login; nobody has authenticated again in between.
    now += 3600;
    const std::string english = renew("en_US", "127.0.0.1", "device-1");
    EXPECT_TRUE(readsAna(english, "127.0.0.1"));
    EXPECT_TRUE(readsAna(session, "127.0.0.1")) << "the old session keeps its login until it expires";

    // Another app on the same address inherits nothing, and leaves this one's login alone.
    EXPECT_FALSE(readsAna(renew("es_ES", "127.0.0.1", "device-2"), "127.0.0.1"));
    // The clock moves a second between renewals, so the next session is later than those before
    // it.
    now += 1;
    EXPECT_TRUE(readsAna(renew("es_ES", "127.0.0.1", "device-1"), "127.0.0.1"));

    // From another address, and then back: the last session was made elsewhere, without a login.
    now += 1;
    // Same device key but a different address: the login stays behind, and this session becomes
    // the device's latest.
    EXPECT_FALSE(readsAna(renew("es_ES", "10.0.0.7", "device-1"), "10.0.0.7"));
    now += 1;
    const std::string back = renew("es_ES", "127.0.0.1", "device-1");
    EXPECT_FALSE(readsAna(back, "127.0.0.1"));

    // A login does not outlive its session: once that has expired, the next one starts logged out.
    ASSERT_EQ(Authenticate("ana@example.org", digest, back).status, 200);
    // One second past twelve hours after the last login. The hour waited earlier in the test was
    // too short to end a session.
    now += 12 * 3600 + 1;
    EXPECT_FALSE(readsAna(renew("es_ES", "127.0.0.1", "device-1"), "127.0.0.1"));
}

TEST_F(Accounts, UpdateChangesOnlyPersonalFields)
{
    const std::string ana = CreateAndLogIn(session, "ana@example.org", digest);
    // The body leaves out the email, which must come through unchanged; the other values differ
    // from those the profile was created with or are checked as sent.
    const auto updated = Call("PUT", "/wapi/user_profiles/" + ana,
        json { { "allow_comms", true }, { "birthday", "1990-02-03" }, { "country_code", 250 },
            { "gender", "O" }, { "name", "Anna" }, { "surname", "Vidal" } }
            .dump(),
        session);
    ASSERT_EQ(updated.status, 200) << updated.body;
    const auto record = Json(Call("GET", "/wapi/user_profiles/" + ana, "", session));
    EXPECT_EQ(record.at("name"), "Anna");
    EXPECT_EQ(record.at("country_code"), 250);
    EXPECT_EQ(record.at("birthday"), "1990-02-03");
    EXPECT_EQ(record.at("allow_comms"), true);
    EXPECT_EQ(record.at("email"), "ana@example.org");

    // Month 13 and day 40 are refused with 400, and the date stored by the update before must
    // survive.
    const auto badDate
        = Call("PUT", "/wapi/user_profiles/" + ana, json { { "birthday", "1990-13-40" } }.dump(), session);
    EXPECT_EQ(badDate.status, 400);
    EXPECT_EQ(Json(Call("GET", "/wapi/user_profiles/" + ana, "", session)).at("birthday"), "1990-02-03");
}

TEST_F(Accounts, BirthdaysAreCalendarDates)
{
    const std::string ana = CreateAndLogIn(session, "ana@example.org", digest);
    // Leap years decide the February cases: 1900 divides by 100 but not by 400, so it has no 29th;
    // 2000 divides by 400 and 2024 by 4, so they do; 2023 does not. April ends on the 30th.
    const std::vector<std::pair<std::string, int>> dates { { "2023-02-30", 400 }, { "2023-02-29", 400 },
        { "1900-02-29", 400 }, { "2023-04-31", 400 }, { "2024-02-29", 200 }, { "2000-02-29", 200 },
        { "2023-12-31", 200 } };
    for (const auto& [date, status] : dates) {
        const auto reply
            = Call("PUT", "/wapi/user_profiles/" + ana, json { { "birthday", date } }.dump(), session);
        EXPECT_EQ(reply.status, status) << date << ": " << reply.body;
    }
}

TEST_F(Accounts, ThePasswordResetPageIsNeitherCachedFramedSniffedNorReferred)
{
    // No mail was sent, so this token has the right shape but was never issued; the page still
    // answers 200 and must carry its headers. The token is part of the URL, which is why
    // no-referrer matters: the browser then does not pass the address on to other pages.
    const auto page = service->Handle([] {
        Request request;
        request.SetTarget("/wapi/password_reset/" + std::string(64, 'a'));
        return request;
    }());
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.headers.Get("Cache-Control"), "no-store");
    EXPECT_EQ(page.headers.Get("Content-Security-Policy"), "frame-ancestors 'none'");
    EXPECT_EQ(page.headers.Get("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(page.headers.Get("Referrer-Policy"), "no-referrer");
}

TEST_F(Accounts, PasswordChangeNeedsTheCurrentOne)
{
    const std::string ana = CreateAndLogIn(session, "ana@example.org", digest);
    const auto wrong = Call("PUT", "/wapi/user_profiles/" + ana + "/password",
        json { { "new_password_hash", otherDigest }, { "old_password_hash", otherDigest } }.dump(), session);
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.body, "Wrong password");
    // The refused change must leave the old password working; this runs before the valid change,
    // which would hide the difference.
    EXPECT_EQ(Authenticate("ana@example.org", digest, session).status, 200);

    const auto changed = Call("PUT", "/wapi/user_profiles/" + ana + "/password",
        json { { "new_password_hash", otherDigest }, { "old_password_hash", digest } }.dump(), session);
    EXPECT_EQ(changed.status, 200) << changed.body;
    EXPECT_EQ(Authenticate("ana@example.org", digest, session).status, 401);
    EXPECT_EQ(Authenticate("ana@example.org", otherDigest, session).status, 200);
}

TEST_F(Accounts, DeletionLogsOutEverySessionAndFreesTheAddress)
{
    const std::string ana = CreateAndLogIn(session, "ana@example.org", digest);
    // Logs the same account in on a second session, so that a deletion made through the first can
    // be seen to end both logins.
    const std::string second = NewSession();
    ASSERT_EQ(Authenticate("ana@example.org", digest, second).status, 200);
    const auto deleted = Call("DELETE", "/wapi/user_profiles/" + ana, "", session);
    EXPECT_EQ(deleted.status, 200) << deleted.body;
    EXPECT_EQ(Call("GET", "/wapi/user_profiles/" + ana, "", second).body,
        "No UserProfile authenticated on that RecognitionSession");
    EXPECT_NE(
        Json(Call("GET", "/wapi/user_profiles/by_email/ana@example.org/exists", "", session)).at("message"),
        "Exists");
    // 201 rather than 409 shows that the deleted profile no longer holds its address.
    EXPECT_EQ(Call("POST", "/wapi/user_profiles",
                  json { { "email", "ana@example.org" }, { "hpassword", digest } }.dump(), session)
                  .status,
        201);
}

TEST_F(Accounts, ForgottenPasswordMailGoesToTheOutboxAndItsLinkResetsOnce)
{
    CreateAndLogIn(session, "ana@example.org", digest);
    // An English session, because the mail's wording is checked in English further down.
    const std::string english = NewSession("en_US");
    EXPECT_EQ(
        Call("GET", "/wapi/user_profiles/by_email/nobody@example.org/actions/send_forgotten_password_mail",
            "", english)
            .status,
        404);
    // A request for an unknown address must leave no mail behind.
    EXPECT_TRUE(OutboxMails().empty());
    const auto sent = Call("GET",
        "/wapi/user_profiles/by_email/ana@example.org/actions/send_forgotten_password_mail", "", english);
    ASSERT_EQ(sent.status, 200) << sent.body;

    const auto mails = OutboxMails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].extension(), ".eml");
    std::ifstream file(mails[0]);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("To: ana@example.org"), std::string::npos);
    EXPECT_NE(text.str().find("reset the password"), std::string::npos);
    EXPECT_EQ(text.str().find(digest), std::string::npos);
    std::smatch link;
    // The match results point into the searched string, so it must be a named variable that
    // outlives them; searching the temporary from str() would not compile.
    const std::string mail = text.str();
    ASSERT_TRUE(std::regex_search(
        mail, link, std::regex("http://127\\.0\\.0\\.1:8766(/wapi/password_reset/[0-9a-f]{64})")));
    // Group 1 leaves out scheme, host and port, as requests to the service take only the path.
    const std::string path = link[1];

    const auto form = Call("GET", path);
    EXPECT_EQ(form.status, 200);
    EXPECT_NE(form.body.find("<form"), std::string::npos);

    Request mismatch;
    mismatch.method = "POST";
    mismatch.SetTarget(path);
    mismatch.headers.Set("Content-Type", "application/x-www-form-urlencoded");
    mismatch.body = "password=new+secret&confirmation=other";
    // The two fields differ, so the reset is refused, but the link is not used up: the next
    // request succeeds with it.
    EXPECT_EQ(service->Handle(mismatch).status, 400);

    Request reset = mismatch;
    // In form encoding + is a space and %21 an exclamation mark, so the new password is "new
    // secret!". Method, target and content type are copied from the request above.
    reset.body = "password=new+secret%21&confirmation=new+secret%21";
    EXPECT_EQ(service->Handle(reset).status, 200);
    EXPECT_EQ(Authenticate("ana@example.org", digest, session).status, 401);
    // The page receives the plain password, while the app logs in with a SHA-1 digest, so the
    // reset has to store the hash of that digest for this login to work.
    EXPECT_EQ(Authenticate("ana@example.org", Sha1Hex("new secret!"), session).status, 200);

    // Spent: a second use changes nothing.
    reset.body = "password=third&confirmation=third";
    EXPECT_EQ(service->Handle(reset).status, 404);
    EXPECT_EQ(Authenticate("ana@example.org", Sha1Hex("third"), session).status, 401);
}

TEST_F(Accounts, ResetLinkExpires)
{
    CreateAndLogIn(session, "ana@example.org", digest);
    ASSERT_EQ(Call("GET", "/wapi/user_profiles/by_email/ana@example.org/actions/send_forgotten_password_mail",
                  "", session)
                  .status,
        200);
    std::ifstream file(OutboxMails().at(0));
    std::stringstream text;
    text << file.rdbuf();
    std::smatch link;
    const std::string mail = text.str();
    ASSERT_TRUE(std::regex_search(mail, link, std::regex("(/wapi/password_reset/[0-9a-f]{64})")));
    // One second more than an hour after the mail was sent.
    now += 3601;
    Request reset;
    reset.method = "POST";
    reset.SetTarget(link[1].str());
    reset.body = "password=late&confirmation=late";
    EXPECT_EQ(service->Handle(reset).status, 404);
    // The old password still works, so the late request changed nothing.
    EXPECT_EQ(Authenticate("ana@example.org", digest, session).status, 200);
}

// Collects product guids from the service's own catalogue, so the favourites tests don't depend on
// fixed identifiers.
class Favourites : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        session = NewSession();
        // Asks for the first ten media and up to three products of each. Nothing here needs a
        // login; the tests log in themselves.
        for (const auto& ref :
            Json(Call("GET", "/wapi/media/findByMostViewed?media_type=0&page=0&page_size=10", "", session))) {
            for (const auto& product : Json(Call("GET",
                     "/wapi/media/" + ref.at("guid").get<std::string>()
                         + "/products/findByMostViewed?page=0&page_size=3",
                     "", session)))
                productGuids.push_back(product.at("guid"));
        }
        // The tests index productGuids up to 2, so a smaller catalogue must stop them here.
        ASSERT_GE(productGuids.size(), 3u);
    }

    // Returns the code from the reply body, not the HTTP status, which has to be 200 in both
    // cases: 100 means not a favourite, 101 a favourite.
    int Status(const std::string& product, const std::string& on)
    {
        const auto reply = Call("GET", "/wapi/products/" + product + "/favorite_status", "", on);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Json(reply).at("code");
    }

    std::string session;
    std::vector<std::string> productGuids;
};

TEST_F(Favourites, StatusCodesFollowTheToggleAndTheListIsNewestFirst)
{
    CreateAndLogIn(session);
    EXPECT_EQ(Status(productGuids[0], session), 100);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(
            Call("PUT",
                "/wapi/products/" + productGuids[static_cast<std::size_t>(i)] + "/favorite_status?favorite=1",
                "", session)
                .status,
            200);
        // Spaces the marks a second apart so that newest first is well defined: products 0, 1, 2
        // are marked in turn and listed as 2, 1, 0.
        now += 1;
    }
    EXPECT_EQ(Status(productGuids[0], session), 101);
    const auto list = Json(Call("GET", "/wapi/products/findByFavorite?page=0&page_size=10", "", session));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].at("guid"), productGuids[2]);
    EXPECT_EQ(list[2].at("guid"), productGuids[0]);

    const auto off
        = Call("PUT", "/wapi/products/" + productGuids[0] + "/favorite_status?favorite=0", "", session);
    // The toggle's own reply already carries the new code; the separate read after it confirms
    // that it was stored.
    EXPECT_EQ(Json(off).at("code"), 100);
    EXPECT_EQ(Status(productGuids[0], session), 100);
    EXPECT_EQ(Json(Call("GET", "/wapi/products/findByFavorite?page=0&page_size=10", "", session)).size(), 2u);
}

TEST_F(Favourites, FollowTheAccountNotTheSession)
{
    CreateAndLogIn(session, "ana@example.org");
    Call("PUT", "/wapi/products/" + productGuids[1] + "/favorite_status?favorite=1", "", session);
    // A different device key, so this session inherits no login and sees no favourites until it
    // authenticates.
    const std::string laptop = NewSessionRecord("es_ES", "6.33", "127.0.0.1", "laptop").at("guid");
    EXPECT_EQ(Call("GET", "/wapi/products/" + productGuids[1] + "/favorite_status", "", laptop).body,
        "No UserProfile authenticated on that RecognitionSession");
    EXPECT_EQ(Call("GET", "/wapi/products/findByFavorite?page=0&page_size=10", "", laptop).status, 401);
    ASSERT_EQ(Call("POST", "/wapi/user_profiles/by_email/ana@example.org/actions/authenticate",
                  json { { "hpassword", "5bc321d213e91c51bdc9f308e3206873acf1293f" } }.dump(), laptop)
                  .status,
        200);
    // Marked on the first session and read on the second: the favourite belongs to the account.
    EXPECT_EQ(Status(productGuids[1], laptop), 101);
    // favorite takes 0 or 1; a 2 is a bad request, while an unknown product gives 404.
    EXPECT_EQ(
        Call("PUT", "/wapi/products/" + productGuids[1] + "/favorite_status?favorite=2", "", laptop).status,
        400);
    EXPECT_EQ(Call("PUT", "/wapi/products/nope/favorite_status?favorite=1", "", laptop).status, 404);
}

} // namespace
} // namespace service::testing
