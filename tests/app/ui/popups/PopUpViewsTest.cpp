/*
 * Raises errors, messages and panel requests through the pop-up hub's events and checks what
 * appears in the Foreground node, for how long, and what its buttons do. Two table tests need no
 * app and cover the choice of text and picture and the writing of codes. The others use one
 * fixture that starts the app and waits for the error texts, because a pop-up can only show a text
 * it has. Errors take the small pop-up, or the big one on the search screen, while the other kinds
 * open panels of which only the latest can be hidden through the hub.
 */
#include "app/TestApp.h"

#include "app/accounts/ProfileController.h"
#include "app/automation/ScreenQuery.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/base/PopUpType.h"
#include "app/base/PopUpsController.h"
#include "app/base/StorePage.h"
#include "app/l10n/TranslationManager.h"
#include "app/ui/popups/ErrorPictureSlot.h"
#include "app/ui/popups/ErrorPopUp.h"
#include "app/ui/popups/ErrorsAnalyzer.h"
#include "app/ui/popups/GenericPopUp.h"
#include "app/ui/popups/PopUpPanel.h"
#include "app/ui/popups/PopUpsControllerAccess.h"

#include "engine/Spawn.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using apptest::TestApp;
using quorin::ErrorPicture;
using quorin::ErrorsAnalyzer;
using quorin::PopUpType;

namespace {

// The service's English texts of the error pop-up (the test system speaks
// English).
constexpr const char* englishServerError
    = "Our service is having trouble. Please try again in a few minutes.";
constexpr const char* englishUnknownProfile = "There is no account with this e-mail";
constexpr const char* englishNoConnection = "No connection. Check your network and try again.";

// A known message decides the text before the code does, and the missing profile wins over the
// failed login when both are in it. So 500 with the profile message gives 133, not the 138 of
// other server errors.
TEST(ErrorsAnalyzerTable, TheTextAndThePictureFollowTheCodeAndTheMessage)
{
    struct Case {
        int code;
        const char* message;
        std::optional<int> text;
        ErrorPicture picture;
    };
    // The rows sit on both sides of each limit: 299 and 300, 399 and 400, 599 and 600 for the
    // texts, and -1999 and -2000 for the picture. A row without a text stands for an error that
    // shows its own message.
    const std::vector<Case> cases {
        { 503, "Service Unavailable", 138, ErrorPicture::serverIssues },
        { 500, "Can't find the UserProfile with that guid", 133, ErrorPicture::serverIssues },
        // The text follows the message, the picture only the code.
        { 404, "Login unsuccessful", 134, ErrorPicture::noCorrectFormat },
        { 404, "Can't find the UserProfile; Login unsuccessful", 133, ErrorPicture::noCorrectFormat },
        { 0, "Couldn't connect to server", 136, ErrorPicture::slowNetwork },
        { -1000, "", 135, ErrorPicture::noTitleFound },
        { 300, "", 136, ErrorPicture::slowNetwork },
        { 399, "", 136, ErrorPicture::slowNetwork },
        { 400, "", 137, ErrorPicture::noCorrectFormat },
        { 499, "", 137, ErrorPicture::noCorrectFormat },
        { 599, "", 138, ErrorPicture::serverIssues },
        { 600, "", 136, ErrorPicture::slowNetwork },
        { 299, "OK?", std::nullopt, ErrorPicture::slowNetwork },
        { -1, "CHECK YOUR URL", std::nullopt, ErrorPicture::slowNetwork },
        { -1999, "", std::nullopt, ErrorPicture::slowNetwork },
        { -2000, "Hello", std::nullopt, ErrorPicture::loginTexture },
        { -5000, "", std::nullopt, ErrorPicture::loginTexture },
    };
    for (const Case& row : cases) {
        // Names the row in a failure, which would otherwise point only at the loop.
        SCOPED_TRACE(std::to_string(row.code) + " " + row.message);
        EXPECT_EQ(ErrorsAnalyzer::ErrorTextId(row.code, row.message), row.text);
        EXPECT_EQ(ErrorsAnalyzer::GetErrorTexture(row.code), row.picture);
    }
}

TEST(ErrorsAnalyzerTable, AWholeCodeIsWrittenWithoutDecimals)
{
    // The code comes as a floating-point number, so a plain conversion could print 404.000000;
    // only a code with a fraction keeps its decimals.
    EXPECT_EQ(quorin::ErrorPopUp::Description(404.0, "x"), "<b>404</b>: x");
    EXPECT_EQ(quorin::ErrorPopUp::Description(-1.0, "ERROR y"), "<b>-1</b>: ERROR y");
    EXPECT_EQ(quorin::ErrorPopUp::Description(12.5, "z"), "<b>12.5</b>: z");
}

// The app on its first screen, outside the search screen, with the error
// texts fetched as the pop-ups fetch them at start.
class PopUpViews : public ::testing::Test {
protected:
    PopUpViews()
    {
        // Set before StartUp so that the app finds it when it chooses its first screen.
        app.preferences().SetInt("TutorialSeen", 1);
        app.StartUp();
        // An error raised before its text has arrived would have to fetch it first, which would
        // upset the timings the tests measure from the moment of the error.
        app.RunUntil(
            [] {
                return quorin::TranslationManager::StoredText(ErrorsAnalyzer::serverErrorText).has_value();
            },
            5);
    }

    quorin::PopUpsController& hub() { return *app.manager().popUps_controller; }
    quorin::PopUpsControllerAccess& views()
    {
        return *app.Find("Foreground")->GetComponent<quorin::PopUpsControllerAccess>();
    }
    quorin::ErrorPopUp& errors() { return *views().errorPopUp; }

    // What a user sees of the node: it is on, on the canvas, not faded out
    // and not hidden under something.
    bool Seen(const std::string& name)
    {
        // Only the first node of that name is judged, and a name that is not found counts as not
        // seen.
        const auto found = quorin::ScreenQuery().NodesNamed(name);
        return !found.empty() && found.front().sight == quorin::Sight::Visible;
    }
    std::string Text(const std::string& path) { return app.TextOf("Foreground/" + path); }
    std::optional<ErrorPicture> Picture() { return errors().smallIcon->shown(); }
    // The panels by node name, for the table of kinds.
    std::vector<std::string> PanelsShown()
    {
        // Returns names and not a count, so that a failed comparison says which panel was open
        // when it should not have been.
        std::vector<std::string> shown;
        for (auto* panel : app.Find("Foreground")->GetComponentsInChildren<quorin::PopUpPanel>())
            if (panel->isShown())
                shown.push_back(panel->node().name());
        return shown;
    }

    TestApp app;
};

TEST_F(PopUpViews, AServerErrorOutsideSearchShowsTheSmallPopUpThatHidesAfterFiveSeconds)
{
    ASSERT_FALSE(Seen("error_popup"));
    hub().onError.Invoke(503, "Service Unavailable");
    app.Run(0.5);
    EXPECT_TRUE(Seen("error_popup"));
    EXPECT_FALSE(app.IsShown("Foreground/error_big"));
    EXPECT_EQ(Text("error_popup/column/title"), "¡Ups!");
    // TextOf gives the text as read on screen, without markup, while the label's own string keeps
    // the bold tags; the next line checks that one.
    EXPECT_EQ(Text("error_popup/column/description"), std::string("503: ") + englishServerError);
    EXPECT_EQ(errors().smallDescrition->text, std::string("<b>503</b>: ") + englishServerError);
    EXPECT_EQ(Picture(), ErrorPicture::serverIssues);
    EXPECT_TRUE(app.IsShown("Foreground/error_popup/picture/serverIssues"));
    EXPECT_FALSE(app.IsShown("Foreground/error_popup/picture/slowNetwork"));

    app.Run(4.0);
    EXPECT_TRUE(Seen("error_popup")) << "still there 4.5 s after it showed";
    app.Run(1.0);
    EXPECT_FALSE(Seen("error_popup")) << "gone once 5 s have passed";
}

TEST_F(PopUpViews, TheSameErrorOnTheSearchScreenShowsTheBigPopUpUntilItIsClosed)
{
    // The choice between the two pop-ups depends on the screen that is open when the error comes,
    // so the change of screen gets time to take effect before the error is raised.
    app.manager().ChangeContext("Search");
    app.Run(0.2);
    ASSERT_TRUE(views().isInSearchContext());
    hub().onError.Invoke(503, "Service Unavailable");
    app.Run(0.2);
    ASSERT_TRUE(Seen("error_big"));
    EXPECT_EQ(Text("error_big/card/title"), "¡Ups!");
    EXPECT_EQ(Text("error_big/card/description"), std::string("503: ") + englishServerError);
    EXPECT_FALSE(Seen("error_popup")) << "the big one has no picture and no toast";

    // Twice the five seconds after which the small pop-up would have gone.
    app.Run(10);
    EXPECT_TRUE(Seen("error_big")) << "it has no automatic hide";
    app.Tap("Foreground/error_big/card/error_close");
    app.RunFrames(2);
    EXPECT_FALSE(app.IsShown("Foreground/error_big"));

    // Leaving the screen must clear the flag as well, or later errors elsewhere would still take
    // the big pop-up.
    app.manager().ChangeContext("Descubre");
    app.Run(0.2);
    EXPECT_FALSE(views().isInSearchContext());
}

TEST_F(PopUpViews, MessagesCallForTheirOwnTextsAndTheAppsOwnCodesForTheMessage)
{
    // The message picks the text for an unknown profile, while the picture still follows the code
    // 500.
    hub().onError.Invoke(500, "Can't find the UserProfile");
    app.Run(0.5);
    EXPECT_EQ(Text("error_popup/column/description"), std::string("500: ") + englishUnknownProfile);
    EXPECT_EQ(Picture(), ErrorPicture::serverIssues);

    // This code has no text of its own, so the message itself is shown with ERROR in front. It
    // comes while the first pop-up is still up and replaces its content.
    hub().onError.Invoke(-1, "CHECK YOUR URL");
    app.Run(0.5);
    EXPECT_EQ(errors().smallDescrition->text, "<b>-1</b>: ERROR CHECK YOUR URL");
    EXPECT_EQ(Picture(), ErrorPicture::slowNetwork);
}

// A display within five seconds of another hides when the first one's hide
// comes due: every hide cancels those still pending.
TEST_F(PopUpViews, ASecondDisplayHidesWithTheFirstOnesHide)
{
    hub().onError.Invoke(0, "no route");
    app.Run(3.0);
    hub().onError.Invoke(404, "Not Found");
    app.Run(0.5);
    ASSERT_TRUE(Seen("error_popup"));
    // Searching backwards from position 0 can only match at the start, so this checks the prefix
    // without depending on the text that follows.
    EXPECT_EQ(Text("error_popup/column/description").rfind("404: ", 0), 0u);
    app.Run(2.0); // 5.5 s after the first, 2.5 s after the second
    EXPECT_FALSE(Seen("error_popup"));
    // The second display's own hide would come due 8 s after the first error; this run goes on to
    // 10.5 s.
    app.Run(5.0);
    EXPECT_FALSE(Seen("error_popup")) << "the second's own hide found nothing left to do";
}

TEST_F(PopUpViews, AWelcomeShowsItsTitleMessageAndPicture)
{
    // The third argument is a code like those of the errors and picks the picture: -2000 is the
    // first one that gives the login picture.
    hub().onPopUpMessage.Invoke("Hello Ana!", "Good to see you again.", -2000);
    app.Run(0.5);
    EXPECT_TRUE(Seen("error_popup"));
    EXPECT_EQ(errors().smallTitle->text, "<b>Hello Ana!</b>");
    EXPECT_EQ(Text("error_popup/column/description"), "Good to see you again.");
    EXPECT_EQ(Picture(), ErrorPicture::loginTexture);
    app.Run(5.0);
    EXPECT_FALSE(Seen("error_popup"));
}

TEST_F(PopUpViews, TheGenericPopUpShowsItsTextsAsGivenAndHidesAfterFiveSeconds)
{
    // These texts are passed in complete, with no code to look up, so they must come out
    // unchanged.
    hub().DisplayGenericPopUp.Invoke("Error", "Tu contraseña actual es incorrecta.");
    app.Run(0.5);
    EXPECT_TRUE(Seen("generic_popup"));
    EXPECT_EQ(Text("generic_popup/title"), "Error");
    EXPECT_EQ(Text("generic_popup/description"), "Tu contraseña actual es incorrecta.");
    EXPECT_TRUE(app.log().Contains(engine::LogLevel::Info, "gen popup"));
    app.Run(4.0);
    EXPECT_TRUE(Seen("generic_popup"));
    app.Run(1.0);
    EXPECT_FALSE(Seen("generic_popup"));
}

TEST_F(PopUpViews, EachKindOpensItsPanelAndHideCurrentHidesOnlyTheLastOne)
{
    hub().HideCurrentPopUp.Invoke(); // before any panel: nothing to hide
    // Error is a kind without a panel, since errors are shown through onError, so asking for it
    // must open nothing.
    hub().openPopUp.Invoke(PopUpType::Error);
    app.RunFrames(2);
    EXPECT_TRUE(PanelsShown().empty());

    struct Case {
        PopUpType type;
        const char* panel;
    };
    const std::vector<Case> cases {
        { PopUpType::NeedLogin, "need_login_popup" },
        { PopUpType::TooMuchRequests, "too_many_requests_popup" },
        { PopUpType::MustUpdate, "must_update_popup" },
        { PopUpType::LoggedOutByError, "logged_out_popup" },
        { PopUpType::DeleteAccountConfirmation, "delete_account_popup" },
        { PopUpType::AccountDeleted, "account_deleted_popup" },
    };
    // Each round ends with its own panel hidden, so the next one starts from an empty screen and
    // the list of panels can be compared whole.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.panel);
        hub().openPopUp.Invoke(row.type);
        app.RunFrames(2);
        EXPECT_EQ(PanelsShown(), std::vector<std::string> { row.panel });
        EXPECT_TRUE(Seen(row.panel));
        hub().HideCurrentPopUp.Invoke();
        app.RunFrames(2);
        EXPECT_TRUE(PanelsShown().empty());
        EXPECT_FALSE(Seen(row.panel));
    }

    // Opening a second panel does not close the first. The hub keeps hold of the latest one only,
    // so hiding it does not make the earlier one current again.
    hub().openPopUp.Invoke(PopUpType::NeedLogin);
    hub().openPopUp.Invoke(PopUpType::TooMuchRequests);
    hub().HideCurrentPopUp.Invoke();
    app.RunFrames(2);
    EXPECT_EQ(PanelsShown(), std::vector<std::string> { "need_login_popup" })
        << "only the last one shown is within reach";
}

TEST_F(PopUpViews, AHiddenPanelTakesNoTapsAndAShownOneTakesThemAll)
{
    const std::string tab = "Foreground/bottomBar/bottomBG/tabs/tab_search";
    // The panel is hidden, so the tap lands where its button would be. Staying on Descubre shows
    // that the button did not open the login screen.
    app.Tap("Foreground/need_login_popup/card/popup_login_button");
    app.RunFrames(2);
    EXPECT_EQ(app.currentScreen(), "Descubre") << "the tap went to the screen below";

    hub().openPopUp.Invoke(PopUpType::NeedLogin);
    app.RunFrames(2);
    // Without the panel this tab would lead to the search screen, so an unchanged screen shows
    // that the panel took the tap.
    app.Tap(tab);
    app.RunFrames(2);
    EXPECT_EQ(app.currentScreen(), "Descubre") << "the dimmed screen takes no taps";

    // The same button as in the first tap, now with the panel shown: it opens the login screen and
    // closes the panel behind it.
    app.Tap("Foreground/need_login_popup/card/popup_login_button");
    app.RunFrames(3);
    EXPECT_EQ(app.currentScreen(), "Login");
    EXPECT_FALSE(Seen("need_login_popup"));
}

TEST_F(PopUpViews, TheUpdateButtonOpensTheStorePage)
{
    hub().openPopUp.Invoke(PopUpType::MustUpdate);
    app.RunFrames(2);
    // The panel must have no close button at all, which is stronger than having a hidden one.
    EXPECT_FALSE(app.Find("Foreground/must_update_popup/card/popup_close")) << "nowhere else to go";
    app.Tap("Foreground/must_update_popup/card/popup_update_button");
    app.RunFrames(2);
    ASSERT_FALSE(app.system().openedUrls().empty());
    EXPECT_EQ(app.system().openedUrls().back(), quorin::StorePage::url);
}

TEST_F(PopUpViews, TooManyRequestsOpenTheirPanelInsteadOfAnErrorText)
{
    std::vector<PopUpType> asked;
    // Listens beside the app's own handler, to show that the error is turned into a request for
    // the panel, made once, and does not open it some other way.
    hub().openPopUp.Add([&asked](PopUpType type) { asked.push_back(type); });
    hub().onError.Invoke(429, "Too many failed logins for this account; try again in 60 seconds");
    app.Run(0.5);
    EXPECT_EQ(asked, std::vector<PopUpType> { PopUpType::TooMuchRequests });
    EXPECT_EQ(PanelsShown(), std::vector<std::string> { "too_many_requests_popup" });
    EXPECT_FALSE(Seen("error_popup"));
}

TEST_F(PopUpViews, TheErrorTextsAreAtHandBeforeAnyErrorIsRaised)
{
    for (const int id : ErrorsAnalyzer::errorTexts) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(quorin::TranslationManager::StoredText(id).has_value());
    }
    // An error that says the service cannot be reached needs nothing of it.
    const int before = app.service().RequestsTo("l10n_str/136");
    hub().onError.Invoke(0, "Couldn't connect to server");
    app.Run(0.5);
    EXPECT_EQ(Text("error_popup/column/description"), std::string("0: ") + englishNoConnection);
    EXPECT_EQ(Picture(), ErrorPicture::slowNetwork);
    EXPECT_EQ(app.service().RequestsTo("l10n_str/136"), before);
}

// The fetch of a missing text fails with an error that needs that same text:
// it waits for the fetch under way instead of asking again, so neither
// shows and the requests stop there.
TEST_F(PopUpViews, AnErrorTextThatCannotBeFetchedShowsNothingAndIsNotAskedForAgainAndAgain)
{
    // A text is held in memory and in the preferences, so both copies must go before the app has
    // to ask the service for it.
    quorin::TranslationManager::ForgetTexts();
    app.preferences().DeleteKey(quorin::TranslationManager::TextKey(ErrorsAnalyzer::noConnectionText));
    // A 600 reply is itself an error whose text is 136, so the failed fetch calls for the very
    // text it could not get.
    app.service().ReplyTo("l10n_str/136", 600, "unheard of");
    const int before = app.service().RequestsTo("l10n_str/136");
    hub().onError.Invoke(0, "Couldn't connect to server");
    app.Run(5);
    // Exactly one more request: the error raised by the failure joined the fetch that was under
    // way and did not start another.
    EXPECT_EQ(app.service().RequestsTo("l10n_str/136"), before + 1);
    EXPECT_FALSE(Seen("error_popup"));

    // The failed fetch has ended by now and must not be remembered as the answer, or the text
    // would stay missing for as long as the app runs.
    app.service().ClearReplies();
    hub().onError.Invoke(0, "Couldn't connect to server");
    app.Run(1);
    EXPECT_TRUE(Seen("error_popup")) << "a later error asks again and shows";
    EXPECT_EQ(Text("error_popup/column/description"), std::string("0: ") + englishNoConnection);
}

TEST_F(PopUpViews, ConfirmingTheDeletionDeletesTheAccountAndSaysSoOnTheGuestScreen)
{
    quorin::ProfileController& profile = *app.manager().profile_controller;
    // CreateProfileMinimal takes no arguments and works from the data saved in the profile, so
    // these have to be saved first.
    profile.SaveData(quorin::ProfileInfo::eMail, "bea@example.com");
    profile.SaveData(quorin::ProfileInfo::Password, "claveSegura1");
    profile.SaveData(quorin::ProfileInfo::CountryCode, "34");
    bool created = false;
    // The profile and the flag are passed as parameters because a captured reference would go with
    // the temporary closure while the coroutine still waits for the service.
    engine::Spawn([](quorin::ProfileController& controller, bool& done) -> engine::Task<void> {
        co_await controller.CreateProfileMinimal();
        done = true;
    }(profile, created));
    ASSERT_TRUE(app.RunUntil([&created] { return created; }, 10));
    ASSERT_TRUE(quorin::EnvironmentDataManager::isUserLoggedIn());
    // The welcome hides after five seconds; waiting for six keeps it out of the checks that
    // follow.
    app.Run(6); // the welcome goes

    hub().openPopUp.Invoke(PopUpType::DeleteAccountConfirmation);
    app.RunFrames(2);
    // The close button is tried first, while the account still exists, so that the check for a
    // logged-in user means something.
    app.Tap("Foreground/delete_account_popup/card/popup_close");
    app.RunFrames(2);
    EXPECT_TRUE(PanelsShown().empty());
    EXPECT_TRUE(quorin::EnvironmentDataManager::isUserLoggedIn()) << "cancel deletes nothing";

    hub().openPopUp.Invoke(PopUpType::DeleteAccountConfirmation);
    app.RunFrames(2);
    app.Tap("Foreground/delete_account_popup/card/confirm_button");
    // The guest screen comes only after the service has answered, so the test waits for it and
    // does not count frames.
    ASSERT_TRUE(app.RunUntil([this] { return app.currentScreen() == "Guest"; }, 10));
    app.RunFrames(2);
    EXPECT_FALSE(quorin::EnvironmentDataManager::isUserLoggedIn());
    EXPECT_EQ(PanelsShown(), std::vector<std::string> { "account_deleted_popup" });
    // Counts over the requests the service has seen, so a total of one shows both that cancelling
    // sent no deletion and that confirming sent a single one.
    int deletions = 0;
    for (const auto& seen : app.service().requests())
        deletions += seen.method == "DELETE" ? 1 : 0;
    EXPECT_EQ(deletions, 1);
}

} // namespace
