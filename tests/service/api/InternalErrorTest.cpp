/*
 * Drops tables beneath a running service to force real database failures, then compares what the
 * caller is told with what is logged. Set-up swaps in a service whose log callback fills `lines`,
 * so after the start-up lines are cleared each failing request should add one entry, in request
 * order.
 */
#include "service/store/SqliteConnection.h"
#include "service/support/ServiceFixture.h"

#include <mutex>

namespace service::testing {
namespace {

class InternalErrors : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        auto config = BaseConfig();
        // The callback is part of the configuration, so it must be set before the service is
        // built. Each line is copied into a string because a `string_view` does not own its text.
        config.log = [this](std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        };
        service.reset();
        service = std::make_unique<Service>(config);
        // The start-up steps are logged too; the failures are what these tests read.
        std::lock_guard lock(mutex);
        lines.clear();
    }

    // Uses a separate connection to the same file, so the service meets the missing table only
    // when a request next needs it. The name is pasted into the SQL, so pass plain table names.
    void BreakTable(const std::string& table)
    {
        SqliteConnection connection(BaseConfig().databasePath);
        connection.ExecuteScript(("DROP TABLE " + table).c_str());
    }

    std::mutex mutex;
    std::vector<std::string> lines;
};

TEST_F(InternalErrors, AnswerAGenericTextAndLogTheRouteWithoutItsSecrets)
{
    const std::string session = NewSession();
    BreakTable("phrases");
    const auto phrase = Call("GET", "/wapi/random_phrases", "", session);
    EXPECT_EQ(phrase.status, 500);
    EXPECT_EQ(phrase.body, "Internal service error");

    BreakTable("password_resets");
    const std::string token(64, 'a');
    Request reset;
    reset.method = "POST";
    reset.SetTarget("/wapi/password_reset/" + token);
    reset.body = "password=x&confirmation=x";
    EXPECT_EQ(service->Handle(reset).status, 500);

    // The indexes below rely on exactly two entries: the phrases failure first, then the reset.
    // The reset is logged with the placeholder {token} where the path held 64 characters of token.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("GET /random_phrases"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("/password_reset/{token}"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].find(token), std::string::npos);
    EXPECT_EQ(lines[0].find(session), std::string::npos);
}

} // namespace
} // namespace service::testing
