/*
 * Follows a push message from the service to the notice on the screen, in three layers. The tests
 * of PushLocalBackend build that backend alone and check its stored token, its polling and that
 * nothing is delivered twice. The NotificationManager tests use the app's test backend, which
 * hands over tokens and messages on demand, to check subscription, logging and how a notice is put
 * together. The last test joins the two: it sends a message through the service and waits for the
 * notice to appear. Subscribing comes before any delivery, since a token or message without a
 * subscriber reaches nobody.
 */
#include "app/TestApp.h"

#include "app/telemetry/NotificationManager.h"
#include "app/telemetry/PushNoticeView.h"

#include "platform/PushLocalBackend.h"

#include "engine/Scenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using apptest::TestApp;
using apptest::TestAppOptions;
using quorin::NotificationManager;
using quorin::PushNotice;

namespace {

// Upper limit on the wait for the whole app to start and receive its token.
constexpr double startSeconds = 20;

// Exactly 32 lower-case hexadecimal digits; a capital letter or a different length is refused.
bool IsToken(const std::string& text)
{
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The messages a bare backend hands over, for tests of the backend alone.
struct Received {
    std::vector<std::string> tokens;
    std::vector<platform::PushMessage> messages;

    // The callbacks keep a pointer to this object, so it must stay in place for as long as the
    // backend may deliver. Messages are copied, which keeps them readable after the callback
    // returns.
    void SubscribeTo(platform::PushBackend& backend)
    {
        backend.Subscribe(
            [this](platform::PushBackend&, const std::string& token) { tokens.push_back(token); },
            [this](platform::PushBackend&, const platform::PushMessage& message) {
                messages.push_back(message);
            });
    }
};

// Leaves the app unstarted, so its own push handling does not run beside the backend under test.
TestAppOptions Bare()
{
    TestAppOptions options;
    options.start = false;
    return options;
}

// Backends made for the same app share its preferences, so creating a second one plays the part of
// a restart. The app must outlive them.
platform::PushLocalBackend LocalBackend(TestApp& app, double pollSeconds = 3)
{
    platform::PushLocalConfig config;
    config.baseUrl = [] { return std::string(apptest::InProcessService::baseUrl); };
    config.pollSeconds = pollSeconds;
    return platform::PushLocalBackend(app.preferences(), app.service().transport(), config);
}

TEST(PushLocalBackend, MakesItsTokenOnceAndKeepsIt)
{
    TestApp app(Bare());
    // None of these stored values is a token. The last has the right length but the wrong
    // characters, so a check of the length alone would keep it.
    for (const std::string& stored : { std::string(), std::string("not a token"), std::string(32, 'G') }) {
        app.preferences().SetString(platform::PushLocalBackend::tokenKey, stored);
        auto backend = LocalBackend(app);
        const std::string token = backend.Token();
        EXPECT_TRUE(IsToken(token)) << token;
        EXPECT_EQ(app.preferences().GetString(platform::PushLocalBackend::tokenKey), token);
        EXPECT_EQ(LocalBackend(app).Token(), token) << "a second start keeps it";
    }
    // Wiping the preferences stands for a new installation: nothing is left from which the earlier
    // token could be restored.
    app.preferences().DeleteAll();
    const std::string first = LocalBackend(app).Token();
    app.preferences().DeleteAll();
    EXPECT_NE(LocalBackend(app).Token(), first) << "a fresh installation gets a token of its own";
}

TEST(PushLocalBackend, DeliversEachMessageOnceAcrossRestarts)
{
    TestApp app(Bare());
    const std::string token = LocalBackend(app).Token();
    ASSERT_EQ(
        app.service().SendPush(token, { { "title", "Hoy" }, { "text", "Estreno" }, { "z", "1" } }), 201);
    // The recipient here is a well-formed token, so the message has to be kept away because it is
    // addressed elsewhere, not because the address is malformed.
    ASSERT_EQ(app.service().SendPush(std::string(32, 'e'), { { "text", "for someone else" } }), 201);
    {
        // This backend is gone at the end of the block, so whatever the next one knows about
        // delivered messages has to come from outside the object.
        auto backend = LocalBackend(app);
        Received received;
        received.SubscribeTo(backend);
        // Checked with no time run in between: the token is handed over during Subscribe.
        ASSERT_EQ(received.tokens, std::vector<std::string> { token });
        ASSERT_TRUE(app.RunUntil([&] { return !received.messages.empty(); }, 5));
        EXPECT_EQ(received.messages[0].from, "tests");
        // Pairs in a vector, so their order counts too; a map sorted by key would put "text"
        // before "title".
        const std::vector<std::pair<std::string, std::string>> inOrder { { "title", "Hoy" },
            { "text", "Estreno" }, { "z", "1" } };
        EXPECT_EQ(received.messages[0].data, inOrder);
        // With a poll every 3 s, 7 s are enough for at least two more fetches, neither of which
        // may deliver the message again.
        app.Run(7);
        EXPECT_EQ(received.messages.size(), 1u) << "fetched again, delivered once";
    }
    // The next start: what was delivered stays delivered; what is new comes.
    auto backend = LocalBackend(app);
    Received received;
    received.SubscribeTo(backend);
    // Longer than one poll, so an old message would have had the chance to come back.
    app.Run(4);
    EXPECT_TRUE(received.messages.empty());
    ASSERT_EQ(app.service().SendPush(token, { { "text", "Otra" } }), 201);
    ASSERT_TRUE(app.RunUntil([&] { return !received.messages.empty(); }, 5));
    EXPECT_EQ(received.messages[0].data.front().second, "Otra");
}

TEST(PushLocalBackend, WaitsLongerWhileTheServiceFailsAndSaysSoOnce)
{
    TestApp app(Bare());
    auto backend = LocalBackend(app, 1);
    app.service().ReplyTo("push_messages", 503, "busy");
    Received received;
    received.SubscribeTo(backend);
    app.Run(20);
    // 1, 2, 4, 8 s between the fetches: five in 20 s, not twenty.
    const int fetches = app.service().RequestsTo("push_messages");
    // With the first fetch at 0 s, the others fall at 1, 3, 7 and 15 s, which makes five. The
    // range leaves room for one more or one less.
    EXPECT_GE(fetches, 4);
    EXPECT_LE(fetches, 6);
    int warnings = 0;
    for (const auto& line : app.log().lines())
        warnings += line.text.find("push messages could not be fetched") != std::string::npos ? 1 : 0;
    // Several fetches failed, but the log may mention it once; a line for each would flood it
    // during a long outage.
    EXPECT_EQ(warnings, 1);

    app.service().ClearReplies();
    ASSERT_EQ(app.service().SendPush(backend.Token(), { { "text", "De vuelta" } }), 201);
    // If the doubling goes on, the fetch after the one at 15 s comes at 31 s. The wait runs from
    // 20 to 40 s and so covers it.
    ASSERT_TRUE(app.RunUntil([&] { return !received.messages.empty(); }, 20));
}

TEST(NotificationManager, KeepsTheTokenAndLogsEveryMessage)
{
    TestApp app;
    app.StartUp();
    // The app subscribes some time after its start; a token delivered before that would be lost.
    ASSERT_TRUE(app.RunUntil([&] { return app.push().subscribeCount() == 1; }, 3));
    EXPECT_EQ(NotificationManager::tokenReceived(), "");
    app.push().DeliverToken("0123456789abcdef0123456789abcdef");
    app.push().DeliverToken("fedcba9876543210fedcba9876543210");
    EXPECT_EQ(NotificationManager::tokenReceived(), "fedcba9876543210fedcba9876543210");
    EXPECT_TRUE(app.log().Contains(engine::LogLevel::Info, "Received Registration Token: "));
    // Searches for the first 24 characters of the token, so printing that much or all of it fails,
    // while a shorter beginning is allowed.
    EXPECT_FALSE(app.log().Contains(engine::LogLevel::Info, "fedcba9876543210fedcba98"))
        << "the log masks it";

    // Start-up lines are cleared away so that the log can be compared as a whole: the sender, one
    // line for each pair in the order sent, then all pairs as JSON.
    app.log().Clear();
    app.push().DeliverMessage({ "ops", { { "text", "Hola" }, { "extra", "1" } } });
    std::vector<std::string> lines;
    for (const auto& line : app.log().lines())
        lines.push_back(line.text);
    const std::vector<std::string> expected { "Received a new message from: ops", "key: text, val= Hola",
        "key: extra, val= 1", R"(message data: {"text":"Hola","extra":"1"})" };
    EXPECT_EQ(lines, expected);
    // Stays empty even though a message has just been handled; the log lines are what the delivery
    // leaves behind here.
    EXPECT_EQ(NotificationManager::messageReceived(), "");
}

TEST(NotificationManager, StaysWithoutPushWhenTheBackendIsNotAvailable)
{
    struct Case {
        platform::PushDependencyStatus status;
        bool throws;
    };
    // The third case reports an available service but throws during the check, so the exception
    // alone must be enough to prevent the subscription.
    for (const Case& c : { Case { platform::PushDependencyStatus::UnavailableNoService, false },
             Case { platform::PushDependencyStatus::UnavailableOther, false },
             Case { platform::PushDependencyStatus::Available, true } }) {
        TestAppOptions options;
        options.start = false;
        TestApp app(options);
        // The check happens once, as the app starts, so both settings have to be in place before
        // Start. That is why the app is created unstarted.
        app.push().statusToReport = c.status;
        app.push().throwOnCheck = c.throws;
        app.app().Start();
        app.StartUp();
        app.Run(2);
        EXPECT_EQ(app.push().checkCount(), 1);
        EXPECT_EQ(app.push().subscribeCount(), 0);
        // An unavailable service is an ordinary outcome and is not logged with this error; the
        // exception is.
        EXPECT_EQ(app.log().Contains(engine::LogLevel::Error, "push messaging could not check"), c.throws);
        app.push().DeliverToken("0123456789abcdef0123456789abcdef");
        EXPECT_EQ(NotificationManager::tokenReceived(), "");
    }
}

TEST(NotificationManager, NoticeTakesTheTitleAndTheText)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> data;
        PushNotice notice;
    };
    // The title falls back to "Quorin". For the text, "text" wins over "body" even when "body"
    // comes first, then "body" is used, then a value under another key, and a message without data
    // gives an empty text.
    for (const Case& c :
        std::vector<Case> { { { { "title", "Aviso" }, { "text", "Hola" } }, { "Aviso", "Hola" } },
            { { { "body", "Cuerpo" }, { "text", "Texto" } }, { "Quorin", "Texto" } },
            { { { "body", "Cuerpo" } }, { "Quorin", "Cuerpo" } },
            { { { "otra", "Cosa" } }, { "Quorin", "Cosa" } }, { {}, { "Quorin", "" } } })
        EXPECT_EQ(NotificationManager::NoticeOf({ "sender", c.data }), c.notice) << c.notice.text;
}

TEST(NotificationManager, AMessageFromTheServiceShowsOverTheScreen)
{
    TestAppOptions options;
    // Switches the app to the polling backend, so the token and the message below travel through
    // the service and the preferences.
    options.localPush = true;
    TestApp app(options);
    app.StartUp();
    ASSERT_TRUE(app.RunUntil([] { return !NotificationManager::tokenReceived().empty(); }, startSeconds));
    const std::string token = NotificationManager::tokenReceived();
    EXPECT_TRUE(IsToken(token));
    EXPECT_EQ(app.preferences().GetString(platform::PushLocalBackend::tokenKey), token);
    // The view is looked up if its node is shown, and not otherwise, so the check also holds when
    // no notice view exists yet.
    EXPECT_FALSE(app.IsShown("Foreground/push_notice")
        && engine::FindObjectOfType<quorin::PushNoticeView>()->isShown());

    ASSERT_EQ(app.service().SendPush(token, { { "title", "Estreno" }, { "text", "Ya está aquí" } }), 201);
    auto* view = engine::FindObjectOfType<quorin::PushNoticeView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(app.RunUntil([&] { return view->isShown(); }, 10));
    EXPECT_EQ(app.TextOf("Foreground/push_notice/texts/push_title"), "Estreno");
    EXPECT_EQ(app.TextOf("Foreground/push_notice/texts/push_text"), "Ya está aquí");
    EXPECT_TRUE(app.log().Contains(engine::LogLevel::Info, "key: text, val= Ya está aquí"));
    // It goes by itself after a few seconds; a tap takes it away sooner.
    app.Run(quorin::PushNoticeView::shownSeconds + 1);
    EXPECT_FALSE(view->isShown());
    ASSERT_EQ(app.service().SendPush(token, { { "text", "Otra" } }), 201);
    ASSERT_TRUE(app.RunUntil([&] { return view->isShown(); }, 10));
    // The second notice is tapped half a second after it appeared, well before it would leave by
    // itself, so its absence afterwards is due to the tap.
    app.Run(0.5);
    app.Tap("Foreground/push_notice");
    app.Run(0.1);
    EXPECT_FALSE(view->isShown());
}

} // namespace
