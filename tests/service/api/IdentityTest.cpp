/*
 * Drives user keys and recognition sessions through a running service whose clock is the fixture's
 * `now`, so hours pass by adding seconds to it. A user key stands for a device and a session is
 * opened with such a key; later requests carry the session's guid and are judged by its age, app
 * version and address. Tests that need persistence restart the service over the same database, and
 * one reads the stored rows directly to see what was deleted.
 */
#include "service/store/Database.h"
#include "service/support/ServiceFixture.h"

namespace service::testing {
namespace {

using nlohmann::json;

class Identity : public ServiceFixture { };

TEST_F(Identity, SameDeviceGetsTheSameUserKeyAndOthersANewOne)
{
    // Asking twice must not create a second key, and asking again after the restart shows that the
    // mapping is stored rather than held in the service's memory.
    const std::string first = NewUserKey("device-a");
    EXPECT_EQ(NewUserKey("device-a"), first);
    EXPECT_NE(NewUserKey("device-b"), first);
    Restart();
    EXPECT_EQ(NewUserKey("device-a"), first);
}

TEST_F(Identity, SessionRecordCarriesItsTimesUserKeyAndFieldOrder)
{
    const auto session = NewSessionRecord("ca_ES", "6.33", "127.0.0.1", "device-a");
    // `now` can carry fractions of a second while the record holds whole seconds, hence the cast
    // before comparing.
    EXPECT_EQ(session.at("creation_time").get<std::int64_t>(), static_cast<std::int64_t>(now));
    EXPECT_EQ(session.at("last_access_time").get<std::int64_t>(), static_cast<std::int64_t>(now));
    EXPECT_EQ(session.at("user_key_guid").get<std::string>(), NewUserKey("device-a"));
    EXPECT_FALSE(session.at("must_upgrade").get<bool>());
    EXPECT_EQ(session.at("guid").get<std::string>().size(), 32u);

    const auto reply = Call("POST", "/wapi/recognition_sessions",
        json { { "locale", "en_US" }, { "user_key", NewUserKey("device-a") }, { "app_version", "6.33" } }
            .dump());
    // Order is checked on the raw text because a parsed `json` object sorts its keys by name and
    // would hide the order that was sent.
    const std::string& body = reply.body;
    EXPECT_LT(body.find("\"creation_time\""), body.find("\"guid\""));
    EXPECT_LT(body.find("\"last_access_time\""), body.find("\"must_upgrade\""));
    EXPECT_LT(body.find("\"must_upgrade\""), body.find("\"user_key_guid\""));
}

TEST_F(Identity, VersionsBelowTheMinimumMustUpgradeAndTheirSessionIsRefused)
{
    auto config = BaseConfig();
    config.minAppVersion = "6.33";
    // The old service goes first: plain assignment would build the new one while the old still had
    // the same database open.
    service.reset();
    service = std::make_unique<Service>(config);

    struct Case {
        const char* version;
        bool mustUpgrade;
    };
    // Parts compare as numbers, so 6.100 passes a minimum of 6.33 because 100 is above 33,
    // although as text it would sort below. A missing minor part is accepted for 7, and the suffix
    // of 6.33-beta does not put it below 6.33.
    for (const Case c : { Case { "6.32", true }, Case { "5.99", true }, Case { "6.33", false },
             Case { "6.100", false }, Case { "7", false }, Case { "6.33-beta", false } }) {
        const auto session = NewSessionRecord("es_ES", c.version);
        EXPECT_EQ(session.at("must_upgrade").get<bool>(), c.mustUpgrade) << c.version;
        // An outdated app still receives a session with a guid; the refusal, status 426, comes
        // when that session is used.
        const auto reply = Call("GET", "/wapi/l10n_str/3", "", session.at("guid").get<std::string>());
        EXPECT_EQ(reply.status == 426, c.mustUpgrade) << c.version << " " << reply.body;
    }
}

TEST_F(Identity, SessionExpiresAfterTheConfiguredHours)
{
    const std::string session = NewSession();
    // The first call comes 43199 seconds after creation, one second inside twelve hours, and the
    // second at 43201. Since the first call succeeds and the second still fails, use does not
    // prolong a session.
    now += 12 * 3600 - 1;
    EXPECT_EQ(Call("GET", "/wapi/l10n_str/3", "", session).status, 200);
    now += 2;
    const auto reply = Call("GET", "/wapi/l10n_str/3", "", session);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.body, "Session expired");
}

TEST_F(Identity, ExpiredSessionsAreDeletedByTheNextSessionRequestAndOnStart)
{
    // Counts the rows in the database itself, because a request made to find out could trigger the
    // very deletion being tested.
    const auto stored = [&] {
        return Database::Open(BaseConfig().databasePath, 1)->Domains().sessions.CountSessions(0, 0);
    };
    const std::string old = NewSession();
    now += 6 * 3600;
    const std::string young = NewSession();
    EXPECT_EQ(stored(), 2u);
    now += 6 * 3600 + 1; // `old` has just expired, `young` has six hours left
    // The valid request made with `young` is what removes the row of `old`, taking the count from
    // two to one.
    EXPECT_EQ(Call("GET", "/wapi/l10n_str/3", "", young).status, 200);
    EXPECT_EQ(stored(), 1u);
    EXPECT_EQ(Call("GET", "/wapi/l10n_str/3", "", old).status, 401);

    now += 6 * 3600; // `young` expires with no request after it: the next start deletes it
    // `young` is now 12 hours and one second old, just past its limit.
    Restart();
    EXPECT_EQ(stored(), 0u);
}

// The app recognises the text; the owner's address is nobody else's business.
TEST_F(Identity, SessionUsedFromAnotherAddressSaysOnlyThatTheAddressChanged)
{
    const std::string session = NewSession("es_ES", "10.0.0.5");
    EXPECT_EQ(Call("GET", "/wapi/l10n_str/3", "", session, "10.0.0.5").status, 200);
    const auto reply = Call("GET", "/wapi/l10n_str/3", "", session, "10.0.0.6");
    EXPECT_EQ(reply.status, 401);
    // `rfind` with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(reply.body.rfind("Recognition session initiated from IP different than", 0), 0u) << reply.body;
    // Both addresses begin with 10.0.0, so one search rules out the owner's as well as the
    // caller's.
    EXPECT_EQ(reply.body.find("10.0.0"), std::string::npos) << reply.body;
}

TEST_F(Identity, UnknownSessionReadsAsExpiredSoTheAppRenewsIt)
{
    // The id has the length of a real guid but was never issued, so only the lookup can refuse it.
    const auto reply = Call("GET", "/wapi/l10n_str/3", "", "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.body.rfind("Session expired", 0), 0u) << reply.body;
}

TEST_F(Identity, SessionNeedsAKnownUserKeyAndASupportedLocale)
{
    const auto unknownKey = Call("POST", "/wapi/recognition_sessions",
        json { { "locale", "es_ES" }, { "user_key", "nope" }, { "app_version", "6.33" } }.dump());
    EXPECT_EQ(unknownKey.status, 404);
    EXPECT_NE(unknownKey.body.find("UserKey"), std::string::npos);

    // The user key is a real one here, which leaves the locale as the only reason to refuse. The
    // answer is 400 and names the locale, against 404 for the unknown key.
    const auto badLocale = Call("POST", "/wapi/recognition_sessions",
        json { { "locale", "fr_FR" }, { "user_key", NewUserKey() }, { "app_version", "6.33" } }.dump());
    EXPECT_EQ(badLocale.status, 400);
    EXPECT_NE(badLocale.body.find("fr_FR"), std::string::npos);
}

} // namespace
} // namespace service::testing
