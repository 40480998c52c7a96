/*
 * Runs the whole app against a test service and follows a text from request to label. A lookup
 * tries the memory map, then the stored preferences, then the service, which first needs a
 * recognition session. A text from the service is kept under its id and locale, and later requests
 * are answered from there. The tests drive time by hand through frames and timed runs, so each
 * check holds for a known moment before or after a reply.
 */
#include "app/TestApp.h"

#include "app/base/EnvironmentDataManager.h"
#include "app/l10n/TextComponent.h"
#include "app/l10n/TranslationManager.h"
#include "app/l10n/changeLanguageHelper.h"
#include "app/net/Cache.h"

#include "engine/Node.h"
#include "engine/Spawn.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using apptest::TestApp;
using apptest::TestAppOptions;
using quorin::TranslationManager;

namespace {

// The id is also spelled out in the keys and paths checked below, such as 153_en_US and
// /l10n_str/153, so they must change together.
constexpr int shareText = 153;

int CountLines(const platform::DevLogRecorder& log, const std::string& text)
{
    int count = 0;
    for (const auto& line : log.lines())
        count += line.text == text ? 1 : 0;
    return count;
}

// A label with its text component, among the nodes kept across scenes.
engine::Node& AddLabel(TestApp& app, int textID)
{
    auto node = std::make_unique<engine::Node>("label" + std::to_string(textID));
    node->AddComponent<engine::Text>();
    // The id is set before the node joins the scene, so the component has it by the time the label
    // is shown.
    node->AddComponent<quorin::TextComponent>().TextID = textID;
    return app.engine().scenes().keptScene().AdoptRoot(std::move(node));
}

std::string LabelText(engine::Node& label)
{
    return label.GetComponent<engine::Text>()->text;
}

TEST(Texts, ATextAskedForBeforeAnySessionArrivesOnceThereIsOne)
{
    TestApp app(TestAppOptions { .systemLanguage = "Catalan" });
    // With session requests refused, the text request has to wait instead of reaching the service.
    app.service().Answer("/recognition_sessions", 503, "not yet");
    app.RunFrames(1);
    std::optional<std::string> delivered;
    TranslationManager::GetText(shareText, [&](std::string text) { delivered = std::move(text); });
    app.Run(0.55);
    EXPECT_FALSE(delivered);
    // Looks at about 100, 200, 300, 400 and 500 ms fit into the 0.55 s run, hence at least five
    // lines.
    EXPECT_GE(CountLines(app.log(), "Awaiting RS"), 5) << "it looks again every 100 ms";
    EXPECT_EQ(app.service().RequestsTo("/l10n_str/"), 0);

    app.service().ClearAnswers();
    ASSERT_TRUE(app.RunUntil([&] { return delivered.has_value(); }, 5.0));
    EXPECT_FALSE(delivered->empty());
    EXPECT_EQ(app.service().RequestsTo("/l10n_str/153"), 1);
    // The key joins text id and locale, so 153 in Catalan becomes 153_ca_ES, in the preferences
    // and in memory alike.
    EXPECT_EQ(app.preferences().GetString("153_ca_ES"), *delivered);
    EXPECT_EQ(TranslationManager::CACHED_TRANSLATIONS.at("153_ca_ES"), *delivered);
}

TEST(Texts, ATextFromAnEarlierRunIsGivenAtOnceWithoutAsking)
{
    // A run after this version's one-time clean-up, which would wipe the text.
    TestApp app(TestAppOptions { .preferences = { { "153_en_US", std::string("Share this") },
                                     { std::string(quorin::Cache::VERSION_CLEANUP_KEY), 1 } } });
    app.StartUp();
    std::optional<std::string> delivered;
    TranslationManager::GetText(shareText, [&](std::string text) { delivered = std::move(text); });
    EXPECT_EQ(delivered, "Share this") << "before GetText returns";
    EXPECT_EQ(TranslationManager::CACHED_TRANSLATIONS.at("153_en_US"), "Share this");
    app.Run(0.5);
    EXPECT_EQ(app.service().RequestsTo("/l10n_str/153"), 0);
}

TEST(Texts, AFailedRequestNeverCallsBackAndTheNextOneAsksAgain)
{
    TestApp app;
    app.StartUp();
    app.service().Answer("/l10n_str/", 500, "texts are down");
    bool called = false;
    TranslationManager::GetText(shareText, [&](std::string) { called = true; });
    app.Run(1.0);
    EXPECT_FALSE(called);
    // Nothing is stored for a failure, which is why the next request goes to the service again.
    EXPECT_FALSE(app.preferences().HasKey("153_en_US"));

    app.service().ClearAnswers();
    std::optional<std::string> later;
    // The result is passed as a parameter because the closure is a temporary: a capture would
    // dangle once the coroutine resumes after this statement, while parameters live in the
    // coroutine's own frame.
    engine::Spawn([](std::optional<std::string>& out) -> engine::Task<void> {
        out = co_await TranslationManager::GetTextAsync(shareText);
    }(later));
    ASSERT_TRUE(app.RunUntil([&] { return later.has_value(); }, 2.0));
    // The count includes the request that failed.
    EXPECT_EQ(app.service().RequestsTo("/l10n_str/153"), 2);
    EXPECT_EQ(app.preferences().GetString("153_en_US"), *later);
}

TEST(Texts, ALabelBlanksAndAsksAgainEachTimeItIsShown)
{
    TestApp app;
    app.StartUp();
    engine::Node& label = AddLabel(app, shareText);
    ASSERT_TRUE(app.RunUntil([&] { return !LabelText(label).empty(); }, 2.0));
    const std::string text = LabelText(label);

    label.SetActive(false);
    // Text planted while the label is hidden shows that activating it really replaces what was
    // there.
    label.GetComponent<engine::Text>()->text = "stale";
    label.SetActive(true);
    EXPECT_EQ(LabelText(label), text) << "from memory, at once";
    EXPECT_EQ(app.service().RequestsTo("/l10n_str/153"), 1);
}

// A button whose label switches between two texts (next, then enter on a
// pager's last page): the reply for the text it no longer shows may come
// after the one it does, and must not win.
TEST(Texts, ALateReplyForAnEarlierRequestDoesNotOverwriteTheLatestText)
{
    constexpr int otherText = 151;
    TestApp app;
    app.StartUp();
    engine::Node& label = AddLabel(app, shareText);
    ASSERT_TRUE(app.RunUntil([&] { return !LabelText(label).empty(); }, 2.0));
    const std::string fromMemory = LabelText(label);

    // Text 151 must be missing from memory, or the reload below would be answered at once and
    // leave no late reply to test.
    ASSERT_FALSE(TranslationManager::CACHED_TRANSLATIONS.contains("151_en_US")) << "not asked for yet";
    auto& component = *label.GetComponent<quorin::TextComponent>();
    component.TextID = otherText;
    component.Reload();
    EXPECT_EQ(LabelText(label), "") << "asked of the service";
    component.TextID = shareText;
    component.Reload();
    EXPECT_EQ(LabelText(label), fromMemory);
    // The entry appearing in memory proves that the late reply has arrived; the two extra frames
    // give its callback the chance to touch the label.
    ASSERT_TRUE(app.RunUntil([] { return TranslationManager::CACHED_TRANSLATIONS.contains("151_en_US"); }, 2.0));
    app.RunFrames(2);
    EXPECT_EQ(LabelText(label), fromMemory);
}

TEST(Texts, ALanguageChangeAsksUnderTheNewKeyAndRelabelsWhatIsShown)
{
    TestApp app(TestAppOptions { .systemLanguage = "Spanish" });
    app.StartUp();
    engine::Node& label = AddLabel(app, shareText);
    ASSERT_TRUE(app.RunUntil([&] { return !LabelText(label).empty(); }, 2.0));
    const std::string spanish = LabelText(label);
    const std::string oldSession = quorin::EnvironmentDataManager::getRecognitionSessionID();

    auto& selector = label.AddComponent<engine::Dropdown>();
    selector.AddOptions({ "Español", "Català", "English" });
    // Index 1 is deliberately not the current language, so finding 0 later can only be the
    // helper's doing.
    selector.SetValueWithoutNotify(1);
    auto& helper = label.AddComponent<quorin::changeLanguageHelper>();
    helper.languageSelectorDropdown = &selector;
    // The dropdown was assigned after the helper was added, so switching the helper off and on
    // lets it run its enabling step with the dropdown in place.
    helper.SetEnabled(false);
    helper.SetEnabled(true);
    EXPECT_EQ(selector.value(), 0) << "the selector shows the current language";
    EXPECT_EQ(app.service().RequestsTo("/recognition_sessions"), 1) << "showing it changes nothing";
    // Unlike the silent setter above, this notifies the helper, which switches the locale at once
    // and replaces the session.
    selector.SetValue(2);
    EXPECT_EQ(TranslationManager::getCurrentLocale(), "en_US");
    ASSERT_TRUE(app.RunUntil(
        [&] { return quorin::EnvironmentDataManager::getRecognitionSession().has_value(); }, 2.0));
    EXPECT_NE(quorin::EnvironmentDataManager::getRecognitionSessionID(), oldSession);
    EXPECT_THAT(app.service().requests().back().body, ::testing::HasSubstr("\"locale\":\"en_US\""));
    app.Run(0.5);
    EXPECT_EQ(LabelText(label), spanish) << "labels change about a second after the new session";

    ASSERT_TRUE(app.RunUntil([&] { return !LabelText(label).empty() && LabelText(label) != spanish; }, 2.0));
    EXPECT_EQ(app.preferences().GetString("153_es_ES"), spanish);
    EXPECT_EQ(app.preferences().GetString("153_en_US"), LabelText(label));
    // One request per locale: the Spanish text stays stored under its own key and does not answer
    // for English.
    EXPECT_EQ(app.service().RequestsTo("/l10n_str/153"), 2);
}

} // namespace
