/*
 * Runs into each request limit in turn: failed logins per account and per address, reset mails per
 * account, and new accounts per address. The limits are read from a default `ServiceConfig`, so
 * the loops follow a change in the defaults, while the expected waiting times are written out.
 * Set-up leaves one session and one account, which itself counts as an account made from the local
 * address.
 */
#include "service/support/ServiceFixture.h"

#include <filesystem>

namespace service::testing {
namespace {

using nlohmann::json;

constexpr const char* rightDigest = "5baa61e4c9b93f3f0682250b6cf8331b7ee68fd8";
constexpr const char* wrongDigest = "0000000000000000000000000000000000000000";

class Throttling : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        session = NewSession();
        CreateAndLogIn(session, "ana@example.org", rightDigest);
    }

    Response Login(const std::string& digest, const std::string& email = "ana@example.org",
        const std::string& address = "127.0.0.1")
    {
        // A session works only from the address that opened it, so a login from elsewhere first
        // needs a session of its own.
        const std::string on = address == "127.0.0.1" ? session : NewSession("es_ES", address);
        return Call("POST", "/wapi/user_profiles/by_email/" + email + "/actions/authenticate",
            json { { "hpassword", digest } }.dump(), on, address);
    }

    std::string session;
};

TEST_F(Throttling, FailedLoginsPerAccountEndIn429UntilTheWindowPasses)
{
    const ServiceConfig defaults;
    for (int i = 0; i < defaults.failedLoginsPerAccount.limit; ++i)
        ASSERT_EQ(Login(wrongDigest).status, 401) << "attempt " << i;
    // Once throttled, the right password waits too: guessing must not just slow down.
    const auto refused = Login(rightDigest);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.headers.Get("Retry-After"), "60");
    EXPECT_EQ(refused.body, "Too many failed logins for this account; try again in 60 seconds");

    now += 45;
    // 60 − 45 = 15 seconds remain. The login refused earlier did not restart the wait, and neither
    // do the two made here, as the success at 60 seconds shows.
    EXPECT_EQ(Login(rightDigest).headers.Get("Retry-After"), "15");
    // From another address too: the count belongs to the account.
    EXPECT_EQ(Login(rightDigest, "ana@example.org", "10.0.0.9").status, 429);
    now += 15;
    EXPECT_EQ(Login(rightDigest).status, 200);
}

TEST_F(Throttling, ARightPasswordClearsTheAccountsCount)
{
    const ServiceConfig defaults;
    for (int round = 0; round < 3; ++round) {
        // Stops one failure short of the limit. If a success did not clear the count, failures
        // from earlier rounds would add up and a later round would be refused.
        for (int i = 0; i + 1 < defaults.failedLoginsPerAccount.limit; ++i)
            ASSERT_EQ(Login(wrongDigest).status, 401);
        ASSERT_EQ(Login(rightDigest).status, 200) << "round " << round;
    }
}

TEST_F(Throttling, FailedLoginsPerAddressCountAcrossAccounts)
{
    const ServiceConfig defaults;
    for (int i = 0; i < defaults.failedLoginsPerAddress.limit; ++i) {
        // A new unknown email each time keeps every account's own count at one, so only the count
        // for the address can reach its limit. Unknown accounts answer 404 and still count as
        // failures.
        const std::string email = "nobody" + std::to_string(i) + "@example.org";
        ASSERT_EQ(Login(wrongDigest, email).status, 404) << email;
    }
    // The account has no failures of its own, so the refusal comes from the address alone; the
    // same login from another address succeeds.
    EXPECT_EQ(Login(rightDigest).status, 429);
    EXPECT_EQ(Login(rightDigest, "ana@example.org", "10.0.0.9").status, 200) << "another address";
}

TEST_F(Throttling, CountsSurviveARestart)
{
    const ServiceConfig defaults;
    for (int i = 0; i < defaults.failedLoginsPerAccount.limit; ++i)
        ASSERT_EQ(Login(wrongDigest).status, 401);
    // The clock does not move here, so the refusal can only come from counts that were stored
    // before the restart.
    Restart();
    EXPECT_EQ(Login(rightDigest).status, 429);
}

TEST_F(Throttling, ResetMailsPerAccountAndNewAccountsPerAddress)
{
    const ServiceConfig defaults;
    const std::string mailPath
        = "/wapi/user_profiles/by_email/ana@example.org/actions/send_forgotten_password_mail";
    for (int i = 0; i < defaults.resetMailsPerAccount.limit; ++i)
        ASSERT_EQ(Call("GET", mailPath, "", session).status, 200);
    const auto refused = Call("GET", mailPath, "", session);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.headers.Get("Retry-After"), "3600");
    // Each mail is a file in the outbox, so the number of files shows that the refused request
    // sent none.
    std::size_t mails = 0;
    for ([[maybe_unused]] const auto& entry :
        std::filesystem::directory_iterator(directory->Path() / "data" / "outbox"))
        ++mails;
    EXPECT_EQ(mails, static_cast<std::size_t>(defaults.resetMailsPerAccount.limit));
    now += 3600;
    EXPECT_EQ(Call("GET", mailPath, "", session).status, 200);

    // An hour on, Ana's own account no longer counts.
    for (int i = 0; i < defaults.accountsPerAddress.limit; ++i) {
        const auto created = Call("POST", "/wapi/user_profiles",
            json { { "email", "user" + std::to_string(i) + "@example.org" }, { "hpassword", rightDigest } }
                .dump(),
            session);
        ASSERT_EQ(created.status, 201) << created.body;
    }
    // One account beyond the limit, at the same moment as the others. The email is new, so it
    // cannot be refused as a duplicate.
    const auto tooMany = Call("POST", "/wapi/user_profiles",
        json { { "email", "one.more@example.org" }, { "hpassword", rightDigest } }.dump(), session);
    EXPECT_EQ(tooMany.status, 429);
    EXPECT_TRUE(tooMany.headers.Get("Retry-After"));
}

} // namespace
} // namespace service::testing
