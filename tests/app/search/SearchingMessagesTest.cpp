/*
 * Checks the line of text that changes while an audio search listens. Each test builds a small
 * view around a SearchingMessages component, hands it a table of text IDs with start times, and
 * feeds it elapsed seconds directly instead of running a search. Texts come from the translation
 * cache, so the timing tests wait until their IDs are cached before the first update; another test
 * leaves out that wait to count the requests.
 */
#include "app/TestApp.h"

#include "app/l10n/TranslationManager.h"
#include "app/search/SearchingMessages.h"

#include "service/demo/ReferenceData.h"

#include "engine/Scenes.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using apptest::TestApp;
using quorin::SearchingMessages;

// The English reference text of a text ID, as the demo service serves it.
std::string English(int id)
{
    // An ID without an English text ends in an exception, so a wrong ID fails the test instead of
    // being compared with an empty string.
    for (const auto& text : service::demo::BuiltInTexts())
        if (text.id == id && text.locale == "en_US")
            return text.text;
    throw std::out_of_range("no text " + std::to_string(id));
}

class SearchingMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { app.StartUp(); }

    // The audio-search view's status line, its hint and its end message.
    SearchingMessages& MakeMessages(std::vector<SearchingMessages::Message> table)
    {
        // The label, hint and end message are wired into the component by hand, and this must be
        // complete before the first UpdateMessages or SetEndMessageState call.
        engine::Node& view = engine::Scenes::CreateKeptNode("audioSearch");
        auto& label = view.AddChild("message").AddComponent<engine::Text>();
        psst = &view.AddChild("psst");
        end = &view.AddChild("end");
        auto& messages = view.AddComponent<SearchingMessages>();
        messages.messages = std::move(table);
        messages.text = label;
        messages.psstMessage = *psst;
        messages.endMessage = *end;
        return messages;
    }

    bool TextsInMemory(const std::vector<int>& ids)
    {
        // One missing ID makes the whole answer false; an empty list gives true.
        for (int id : ids)
            if (!quorin::TranslationManager::CACHED_TRANSLATIONS.contains(quorin::TranslationManager::TextKey(id)))
                return false;
        return true;
    }

    int TextRequests(int id) { return app.service().RequestsTo("/l10n_str/" + std::to_string(id)); }

    TestApp app;
    engine::Node* psst { nullptr };
    engine::Node* end { nullptr };
};

TEST_F(SearchingMessagesTest, TheLineShowsTheLatestMessageOfItsRoundAndComesRoundEveryThirtySeconds)
{
    // Each entry pairs a text ID with the second of the round from which it is shown. At 40.2 s
    // the line is 10.2 s into the second round, past 10 but not 20, so 22 is expected.
    SearchingMessages& messages = MakeMessages({ { 21, 0 }, { 22, 10 }, { 23, 20 } });
    // The screen asks for its texts as it opens.
    ASSERT_TRUE(app.RunUntil([this] { return TextsInMemory({ 21, 22, 23 }); }, 2));

    const struct {
        float elapsed;
        int shown; // text ID, 0 for nothing yet
    } steps[] {
        { 0.0f, 0 },
        { 0.05f, 21 },
        { 9.9f, 21 },
        { 10.1f, 22 },
        { 20.1f, 23 },
        { 29.9f, 23 },
        { 30.1f, 21 },
        { 40.2f, 22 },
        { 50.3f, 23 },
        { 60.1f, 21 },
    };
    for (const auto& step : steps) {
        // A frame updates the line twice with the same time; the round
        // turns over in the first of them.
        messages.UpdateMessages(step.elapsed);
        messages.UpdateMessages(step.elapsed);
        EXPECT_EQ(messages.text->text, step.shown ? English(step.shown) : "") << "at " << step.elapsed << " s";
    }
    // Rounds count from 0 and last 30 s, so 60.1 s falls in round 2, 0.1 s after its start, and
    // the current message is 21 again.
    EXPECT_EQ(messages.round, 2);
    ASSERT_TRUE(messages.current.has_value());
    EXPECT_EQ(messages.current->message, 21);
}

TEST_F(SearchingMessagesTest, ANewSearchStartsFromTheFirstMessageAfterOneLongerThanARound)
{
    SearchingMessages& messages = MakeMessages({ { 21, 0 }, { 22, 10 } });
    ASSERT_TRUE(app.RunUntil([this] { return TextsInMemory({ 21, 22 }); }, 2));
    // 31 s enters round 1, and 45 s is 15 s into it, so text 22 is on the line when the next
    // search begins.
    for (float elapsed : { 5.0f, 15.0f, 31.0f, 45.0f })
        messages.UpdateMessages(elapsed);
    ASSERT_EQ(messages.text->text, English(22));

    // The next search's clock starts again from 0.
    messages.UpdateMessages(0.5f);
    // Time has gone back from 45 s to 0.5 s, which must reset the round to 0; keeping round 1
    // would leave the line waiting for a time past 30 s.
    EXPECT_EQ(messages.text->text, English(21));
    EXPECT_EQ(messages.round, 0);
}

TEST_F(SearchingMessagesTest, ATextNotInMemoryIsAskedForOnceThoughTheLineUpdatesEveryFrame)
{
    SearchingMessages& messages = MakeMessages({ { 24, 0 }, { 25, 0.5f } });
    // The clock runs from 1.0 to just under 2 s, so both messages are due from the first frame.
    // There are 120 updates in all, and each text may still cost one request, even while its reply
    // is on the way.
    for (int frame = 0; frame < 60; ++frame) {
        messages.UpdateMessages(1.0f + static_cast<float>(frame) / 60);
        messages.UpdateMessages(1.0f + static_cast<float>(frame) / 60);
        app.RunFrames(1);
    }
    EXPECT_EQ(TextRequests(24), 1);
    EXPECT_EQ(TextRequests(25), 1);
    EXPECT_EQ(messages.text->text, English(25));
}

TEST_F(SearchingMessagesTest, EitherTheEndMessageOrTheLineWithItsHintIsShown)
{
    SearchingMessages& messages = MakeMessages({ { 21, 0 } });
    app.RunFrames(1);
    // Goes to the end state, back and there again, so that the switch is checked in both
    // directions and after a reset.
    for (bool ended : { true, false, true }) {
        messages.SetEndMessageState(ended);
        EXPECT_EQ(end->activeSelf(), ended);
        EXPECT_EQ(messages.text->node().activeSelf(), !ended);
        EXPECT_EQ(psst->activeSelf(), !ended);
    }
}

} // namespace
