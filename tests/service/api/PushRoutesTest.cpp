/*
 * Exercises push messages from the sending route, guarded by a bearer key, to the fetching route,
 * where an installation names itself by a token header and passes the last id it has seen. The
 * first group of tests goes through the whole service with the fixture's clock. The last two use a
 * mailbox directly with explicit times, which makes its limits and id sequence easy to reach.
 */
#include "service/api/PushMailbox.h"
#include "service/support/ServiceFixture.h"

namespace service::testing {
namespace {

using nlohmann::json;

const std::string pushKey = "sender-key-for-tests";
const std::string token = "0123456789abcdef0123456789abcdef";
const std::string otherToken = "fedcba9876543210fedcba9876543210";

class PushRoutes : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        StartWithKey(pushKey);
    }

    // Also called in the middle of a test to change the key. The running service is destroyed
    // before its successor is built, so the two never share the database.
    void StartWithKey(const std::string& key)
    {
        service.reset();
        ServiceConfig config = BaseConfig();
        config.pushSenderKey = key;
        service = std::make_unique<Service>(config);
    }

    // By default the request carries the right key; `std::nullopt` leaves the header out
    // altogether, which is a different case from sending an empty value.
    Response Post(
        const std::string& body, const std::optional<std::string>& authorization = "Bearer " + pushKey)
    {
        Request request;
        request.method = "POST";
        request.SetTarget("/wapi/push_messages");
        request.body = body;
        request.headers.Set("Content-Type", "application/json");
        if (authorization)
            request.headers.Set("Authorization", *authorization);
        return service->Handle(request);
    }

    Response Send(const std::string& to, const json& data)
    {
        // The outer object is ordered, but `data` arrives as plain `json` and is already sorted by
        // key. A test that cares about the order inside `data` has to build its own body, as the
        // one on ordering does.
        return Post(nlohmann::ordered_json { { "token", to }, { "data", data } }.dump());
    }

    Response Fetch(const std::string& from, std::int64_t after = 0)
    {
        Request request;
        request.SetTarget("/wapi/push_messages?after=" + std::to_string(after));
        // An empty `from` sends no token header at all, which lets a test cover the missing
        // header.
        if (!from.empty())
            request.headers.Set("push_token", from);
        return service->Handle(request);
    }

    json Messages(const std::string& from, std::int64_t after = 0)
    {
        const Response reply = Fetch(from, after);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return Json(reply).at("messages");
    }
};

TEST_F(PushRoutes, OnlyTheHolderOfThePushKeySends)
{
    const std::string body = json { { "token", token }, { "data", { { "text", "Hola" } } } }.dump();
    struct Case {
        std::optional<std::string> authorization;
        int status;
    };
    // The near misses matter most: the key with one character added, the bare key without a
    // scheme, and the right key under another scheme all get 401.
    for (const Case& c : std::vector<Case> { { std::nullopt, 401 }, { "Bearer wrong", 401 },
             { "Bearer " + pushKey + "x", 401 }, { pushKey, 401 }, { "Basic " + pushKey, 401 },
             { "Bearer " + pushKey, 201 } })
        EXPECT_EQ(Post(body, c.authorization).status, c.status) << c.authorization.value_or("(none)");
    // Six posts were made and one was accepted, so a single waiting message shows that the refused
    // ones left nothing behind.
    EXPECT_EQ(Messages(token).size(), 1u);

    // A service started without a key sends nothing, whatever is presented.
    StartWithKey("");
    // The presented key is empty, just like the configured one, so a simple comparison would
    // match. The 403 shows that an unset key closes the route instead.
    const Response refused = Post(body, "Bearer ");
    EXPECT_EQ(refused.status, 403);
    EXPECT_NE(refused.body.find("push key"), std::string::npos);
}

TEST_F(PushRoutes, AMessageWaitsForItsTokenWithItsDataInOrder)
{
    const Response sent = Post(nlohmann::ordered_json { { "token", token }, { "sender", "tester" },
        { "data", nlohmann::ordered_json { { "title", "Novedad" }, { "text", "Hola" }, { "a", "1" } } } }
                                   .dump());
    ASSERT_EQ(sent.status, 201) << sent.body;
    const std::int64_t id = Json(sent).at("id");

    const Response reply = Fetch(token);
    ASSERT_EQ(reply.status, 200);
    // Keys in the sender's order, not sorted.
    EXPECT_NE(reply.body.find(R"("data":{"title":"Novedad","text":"Hola","a":"1"})"), std::string::npos)
        << reply.body;
    const json messages = Json(reply).at("messages");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].at("id"), id);
    EXPECT_EQ(messages[0].at("sender"), "tester");

    EXPECT_TRUE(Messages(otherToken).empty());
    // `after` is exclusive: passing the id of the newest message returns nothing, so an
    // installation can hand back the last id it saw without receiving that message twice.
    EXPECT_TRUE(Messages(token, id).empty());
    ASSERT_EQ(Send(token, { { "text", "Otra" } }).status, 201);
    const json later = Messages(token, id);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].at("data").at("text"), "Otra");
    // `Send` gives no sender, so the service fills in its own name.
    EXPECT_EQ(later[0].at("sender"), "quorin-service");
    EXPECT_GT(later[0].at("id").get<std::int64_t>(), id);
}

TEST_F(PushRoutes, RefusesWhatIsNoMessageOrNoToken)
{
    // Each body breaks one rule: not JSON, not an object, no token, upper-case hex, 31 characters
    // instead of 32, a numeric token, no data, data that is a string, empty data, a value that is
    // a number, and a sender of 65 characters.
    for (const std::string& body :
        { std::string("not json"), std::string("[]"), json { { "data", { { "text", "x" } } } }.dump(),
            json { { "token", "ABCDEF0123456789abcdef0123456789" }, { "data", { { "text", "x" } } } }.dump(),
            json { { "token", token.substr(1) }, { "data", { { "text", "x" } } } }.dump(),
            json { { "token", 7 }, { "data", { { "text", "x" } } } }.dump(),
            json { { "token", token } }.dump(), json { { "token", token }, { "data", "x" } }.dump(),
            json { { "token", token }, { "data", json::object() } }.dump(),
            json { { "token", token }, { "data", { { "n", 1 } } } }.dump(),
            json { { "token", token }, { "sender", std::string(65, 's') }, { "data", { { "t", "x" } } } }
                .dump() }) {
        const Response reply = Post(body);
        EXPECT_EQ(reply.status, 400) << body;
        EXPECT_FALSE(reply.body.empty());
    }
    // Seventeen entries are too many for one message, even though each is valid by itself.
    json many = json::object();
    for (int i = 0; i < 17; ++i)
        many["k" + std::to_string(i)] = "v";
    EXPECT_EQ(Send(token, many).status, 400);

    // Tokens for fetching are checked too: absent, too short, 33 characters long, and the right
    // length but with g, which is no hex digit.
    for (const std::string& from : { std::string(), std::string("short"), token + "0", std::string(32, 'g') })
        EXPECT_EQ(Fetch(from).status, 400) << from;
    // A valid token in the query does not replace the header; the request is still refused.
    Request inQuery;
    inQuery.SetTarget("/wapi/push_messages?token=" + token);
    EXPECT_EQ(service->Handle(inQuery).status, 400);
    EXPECT_TRUE(Messages(token).empty());
}

TEST_F(PushRoutes, MessagesExpireAfterADay)
{
    ASSERT_EQ(Send(token, { { "text", "old" } }).status, 201);
    now += 23 * 3600;
    ASSERT_EQ(Send(token, { { "text", "new" } }).status, 201);
    EXPECT_EQ(Messages(token).size(), 2u);
    // The first message is now 25 hours old and the second two hours old, so only the second is
    // inside the day.
    now += 2 * 3600;
    const json left = Messages(token);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].at("data").at("text"), "new");
}

TEST(PushMailbox, KeepsTheNewestAndDropsTheIdlestToken)
{
    // The first two limits are what this test reaches: three messages per token and two tokens.
    PushMailbox mailbox({ 3, 2, 3600 });
    const std::string a(32, 'a'), b(32, 'b'), c(32, 'c');
    for (int i = 0; i < 5; ++i)
        mailbox.Post(a, "s", { { "text", std::to_string(i) } }, 100 + i);
    // Five messages numbered 0 to 4 were posted at times 100 to 104. With room for three, 0 and 1
    // are gone and 2 to 4 remain, oldest first.
    const auto kept = mailbox.After(a, 0, 110);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.front().data.front().second, "2");
    EXPECT_EQ(kept.back().data.front().second, "4");

    mailbox.Post(b, "s", { { "text", "b" } }, 200);
    // A third token pushes out the one that heard nothing for longest.
    mailbox.Post(c, "s", { { "text", "c" } }, 201);
    // The last post to `a` was at 104 and the last to `b` at 200, so `a` makes room for `c`.
    // Reading `a` at 110 did not save it.
    EXPECT_TRUE(mailbox.After(a, 0, 202).empty());
    EXPECT_EQ(mailbox.After(b, 0, 202).size(), 1u);
    EXPECT_EQ(mailbox.After(c, 0, 202).size(), 1u);
}

TEST(PushMailbox, IdsKeepGrowingAcrossRestarts)
{
    // An installation's cursor survives the service: the next service's ids
    // must be above every id the last one gave.
    std::int64_t last = 0;
    {
        // The inner scope ends this mailbox before the next begins, so they share nothing but the
        // times passed in. Three ids are given within one clock second, and the second mailbox,
        // starting a second later, must still begin above them.
        PushMailbox first;
        for (int i = 0; i < 3; ++i)
            last = first.Post(std::string(32, 'a'), "s", { { "t", "x" } }, fixtureStartTime);
    }
    PushMailbox second;
    EXPECT_GT(second.Post(std::string(32, 'a'), "s", { { "t", "x" } }, fixtureStartTime + 1), last);
}

} // namespace
} // namespace service::testing
