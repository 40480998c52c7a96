/*
 * Exercises account creation, editing, login, password change and deletion by running the headless
 * app, tapping and typing on nodes found by path, then comparing labels, stored profile data and
 * the requests counted by the in-process service. Only the birthday table calls its function
 * directly. Most tests follow one path: open a screen through the manager's ChangeContext, let two
 * frames pass, act, then wait on simulated time for the outcome. Waiting matters because answers
 * from the service come some frames after the tap, whereas the form's own refusals are checked
 * after a frame or two or with a bounded wait. PasswordChange builds on AccountScreens, so its
 * tests begin logged in with the password panel open.
 */
#include "app/accounts/AccountsFixture.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/CheckProfileFields.h"
#include "app/accounts/DataPickerAdapterBridge.h"
#include "app/accounts/Encrypter.h"
#include "app/accounts/GenericFormList.h"
#include "app/api/NetworkController.h"
#include "app/automation/EventReporter.h"
#include "app/automation/EventStream.h"
#include "app/base/EnvironmentDataManager.h"
#include "app/base/PopUpsController.h"
#include "app/l10n/TranslationManager.h"

#include "engine/Scenes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DateWheel.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

using accountstest::Accounts;
using quorin::BirthdayVerdict;
using quorin::CheckProfileFields;
using quorin::GenericFormList;
using quorin::ProfileInfo;

// Shortens the rows of the birthday table. The parts are combined without a check, so an
// impossible date would be passed on as it is.
std::chrono::year_month_day Day(int y, unsigned m, unsigned d)
{
    return { std::chrono::year { y }, std::chrono::month { m }, std::chrono::day { d } };
}

// Pins the edges of the age rule with a fixed "today" in each row, so the result doesn't depend on
// the real date. Someone born on 2010-05-01 turns fourteen on 2024-05-01 and is accepted that day,
// while 2010-05-02 is still too young. Malformed text has its own verdict, apart from being too
// young.
TEST(Birthday, RefusedInTheFutureUnderFourteenOrMalformed)
{
    struct Case {
        const char* birthday;
        std::chrono::year_month_day today;
        BirthdayVerdict verdict;
    };
    const std::vector<Case> cases {
        { "", Day(2024, 5, 1), BirthdayVerdict::Accepted }, // left out
        { "1900-01-01", Day(2024, 5, 1), BirthdayVerdict::Accepted }, // the unknown birthday
        { "1985-07-23", Day(2024, 5, 1), BirthdayVerdict::Accepted },
        { "2010-05-01", Day(2024, 5, 1), BirthdayVerdict::Accepted }, // the fourteenth birthday
        { "2010-05-02", Day(2024, 5, 1), BirthdayVerdict::TooYoung }, // one day short
        { "2024-05-01", Day(2024, 5, 1), BirthdayVerdict::TooYoung }, // born today
        { "2024-05-02", Day(2024, 5, 1), BirthdayVerdict::InTheFuture },
        { "2031-01-01", Day(2024, 5, 1), BirthdayVerdict::InTheFuture },
        // Born on 29 February: of age on 1 March of a common year.
        { "2008-02-29", Day(2022, 2, 28), BirthdayVerdict::TooYoung },
        { "2008-02-29", Day(2022, 3, 1), BirthdayVerdict::Accepted },
        { "2001-02-29", Day(2024, 5, 1), BirthdayVerdict::Malformed }, // not a leap year
        { "1990-13-01", Day(2024, 5, 1), BirthdayVerdict::Malformed },
        { "1990-1-01", Day(2024, 5, 1), BirthdayVerdict::Malformed },
        { "199O-01-01", Day(2024, 5, 1), BirthdayVerdict::Malformed },
        { "1990-01-01x", Day(2024, 5, 1), BirthdayVerdict::Malformed },
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the printed
    // birthday tells which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(CheckProfileFields::CheckBirthday(c.birthday, c.today), c.verdict) << c.birthday;
}

// Adds helpers for the form pickers, date wheels, pop-up panels and input fields. Picker helpers
// take the path of the picker's sheet, while the field that opens it is a separate path.
class AccountScreens : public Accounts {
protected:
    GenericFormList& List(const std::string& sheetPath)
    {
        engine::Node* node = app.Find(sheetPath + "/sheet/entries/list");
        // A wrong sheet path ends the test with a message that names it, instead of a null
        // dereference on the next line.
        if (!node)
            throw std::logic_error("no picker at " + sheetPath);
        return *node->GetComponent<GenericFormList>();
    }

    // The entries' texts once the picker has them.
    std::vector<std::string> Entries(const std::string& sheetPath)
    {
        GenericFormList& list = List(sheetPath);
        // The entries may arrive after the screen has opened, so frames run for up to ten
        // simulated seconds. A timeout is recorded as a failure but doesn't stop the helper, which
        // then returns an empty vector.
        EXPECT_TRUE(app.RunUntil([&list] { return list.Data.Count() > 0; }, 10));
        std::vector<std::string> texts;
        for (const quorin::GenericModel& model : list.Data)
            texts.push_back(model.text);
        return texts;
    }

    // Opens the picker from its field and taps the entry showing `text`.
    void Pick(const std::string& fieldPath, const std::string& sheetPath, const std::string& text)
    {
        // The returned texts are not needed here; the call makes sure the list is filled before
        // the search below, which would otherwise find nothing.
        Entries(sheetPath);
        app.Tap(fieldPath);
        app.RunFrames(2);
        GenericFormList& list = List(sheetPath);
        for (int i = 0; i < list.Data.Count(); ++i) {
            if (list.Data[i].text != text)
                continue;
            // An entry has a views holder to tap only while it is visible, so the list scrolls to
            // it first and gets two frames to lay it out.
            list.ScrollTo(i);
            app.RunFrames(2);
            quorin::GenericViewsHolder* holder = list.GetItemViewsHolderIfVisible(i);
            // A fatal assertion in a helper returns from the helper alone. The calling test goes
            // on, and its own checks then run against an unchanged choice.
            ASSERT_NE(holder, nullptr) << text;
            // List entries share one path, so the tap goes to the node itself.
            app.Tap(holder->root.get());
            app.RunFrames(2);
            return;
        }
        // Reached when no entry has exactly this text, for instance when the picker is in another
        // language than the caller expects.
        FAIL() << "no entry " << text;
    }

    // Looks through the visible holders, so the index counts rows on display and not positions in
    // the data. A bold entry scrolled out of view would be missing from the result.
    std::vector<std::string> Bold(const std::string& sheetPath)
    {
        std::vector<std::string> bold;
        GenericFormList& list = List(sheetPath);
        for (int i = 0; i < list.VisibleItemsCount(); ++i)
            if (const quorin::GenericViewsHolder* holder = list.GetItemViewsHolder(i); holder->text->isBold())
                bold.push_back(holder->textString);
        return bold;
    }

    // Builds the path of one wheel: "CompleteProfile/complete" with "birthday_year" gives
    // "CompleteProfile/complete/birthday/birthday_year/wheel". Neither the node nor its component
    // is checked, so the screen must be loaded before the call.
    engine::DateWheel& Wheel(const std::string& screenPath, const char* name)
    {
        return *app.Find(screenPath + "/birthday/" + name + "/wheel")->GetComponent<engine::DateWheel>();
    }

    // Enters the second step of registration directly. The address and password that the first
    // step would have collected are saved beforehand, because the account is made from both steps.
    void OpenCompleteProfile()
    {
        profile().SaveData(ProfileInfo::eMail, "nueva@example.com");
        profile().SaveData(ProfileInfo::Password, "clave1234");
        app.manager().ChangeContext("CompleteProfile");
        app.RunFrames(2);
    }

    // A pop-up panel of the foreground, shown by its fader.
    bool PanelShown(const std::string& name)
    {
        // The fader works on the alpha, so being active would not tell whether the panel can be
        // seen. A panel still fading in or out counts as shown, and a missing one as hidden.
        const engine::Node* panel = app.Find("Foreground/" + name);
        return panel && panel->GetComponent<engine::CanvasGroup>()->alpha > 0;
    }

    // Reads what an input field holds, whereas TextOf reads labels.
    std::string FieldText(const std::string& path)
    {
        return app.Find(path)->GetComponent<engine::InputField>()->text();
    }
};

// In any language the entries read male, female, other, and a choice saves
// the profile's own word for it, not the label's.
TEST_F(AccountScreens, GenderChoicesSaveTheirCodeInEveryLanguage)
{
    struct Case {
        int locale;
        std::vector<std::string> entries;
        std::string pick;
        std::string code;
    };
    // The locale is the index the language selector uses, 1 being Catalan. "Mujer" and "Female"
    // must both save "W", and the Catalan "Home" must save "M", which shows that the saved code
    // comes from the entry and not from its label.
    const std::vector<Case> cases {
        { 0, { "Hombre", "Mujer", "Otro" }, "Mujer", "W" },
        { 1, { "Home", "Dona", "Altre" }, "Home", "M" },
        { 2, { "Male", "Female", "Other" }, "Female", "W" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // As the settings' selector does it: a session in the new language.
        quorin::TranslationManager::setCurrentLocale(c.locale);
        quorin::EnvironmentDataManager::removeRecognitionSession();
        RunToEnd(quorin::AccountsHost::Current().network().SessionReload());
        OpenCompleteProfile();
        const std::string sheet = "CompleteProfile/gender_picker";
        EXPECT_EQ(Entries(sheet), c.entries);
        Pick("CompleteProfile/complete/gender_field", sheet, c.pick);
        EXPECT_EQ(profile().userProfileCreationParams.gender, c.code);
        EXPECT_EQ(app.TextOf("CompleteProfile/complete/gender_field/value"), c.pick);
        EXPECT_FALSE(app.IsShown("CompleteProfile/gender_picker/sheet/title"))
            << "the choice closes the sheet";
        // Leaving the screen makes the next round open it afresh, with the picker filled in the
        // next language.
        app.manager().ChangeContext("Descubre");
        app.RunFrames(2);
    }
}

// Two picks in a row on the same list show that the second takes the bold style away from the
// first, and that the later code replaces the earlier one.
TEST_F(AccountScreens, OnlyTheLastTappedEntryIsBold)
{
    OpenCompleteProfile();
    const std::string sheet = "CompleteProfile/gender_picker";
    Pick("CompleteProfile/complete/gender_field", sheet, "Male");
    Pick("CompleteProfile/complete/gender_field", sheet, "Other");
    EXPECT_EQ(Bold(sheet), std::vector<std::string> { "Other" });
    EXPECT_EQ(profile().userProfileCreationParams.gender, "O");
}

// Every page of the service's countries is offered; the first one shown is
// the default code's, and a choice saves the country's code.
TEST_F(AccountScreens, TheCountryPickerOffersEveryCountryAndSavesItsCode)
{
    app.manager().ChangeContext("CreateProfile");
    app.RunFrames(2);
    const std::string sheet = "CreateProfile/country_picker";
    // The field has not been tapped yet: the picker loads its countries without being opened.
    const std::vector<std::string> countries = Entries(sheet);
    EXPECT_GT(countries.size(), 48u);
    EXPECT_THAT(countries, ::testing::Contains("Venezuela"));
    // The default is filled in without a tap, some frames after the list arrives. ASSERT stops the
    // test here, as the checks of the code and of the bold entry mean little until the default is
    // in place.
    ASSERT_TRUE(app.RunUntil(
        [this] { return app.TextOf("CreateProfile/create/country_field/value") == "Spain"; }, 5));
    EXPECT_EQ(profile().userProfileCreationParams.country_code, 724);
    EXPECT_EQ(Bold(sheet), std::vector<std::string> { "Spain" });

    // The choice must replace the default in both places: the saved code goes from 724 to 862 and
    // the label from Spain to Venezuela.
    Pick("CreateProfile/create/country_field", sheet, "Venezuela");
    EXPECT_EQ(profile().userProfileCreationParams.country_code, 862);
    EXPECT_EQ(app.TextOf("CreateProfile/create/country_field/value"), "Venezuela");
}

// The wheels save year-month-day on each change, the others as shown.
TEST_F(AccountScreens, TheDateWheelsSaveTheWholeDateOnEveryChange)
{
    OpenCompleteProfile();
    auto& bridge = *app.Find("CompleteProfile/complete/birthday/date")
                        ->GetComponent<quorin::DataPickerAdapterBridge>();
    // Saving is switched on before the first wheel moves, because the test reads the profile after
    // each change and doesn't submit the form.
    bridge.saveData = true;
    std::vector<std::string> saved;
    // One wheel is moved at a time and the profile read in between. After the year alone the date
    // is 1990-01-01, as month and day still stand at 01; the month makes it 1990-05-01 and the day
    // 1990-05-12.
    for (const auto& [wheel, value] : std::vector<std::pair<const char*, const char*>> {
             { "birthday_year", "1990" }, { "birthday_month", "05" }, { "birthday_day", "12" } }) {
        ASSERT_TRUE(Wheel("CompleteProfile/complete", wheel).SetValue(value));
        saved.push_back(profile().userProfileCreationParams.birthday.value_or(""));
    }
    EXPECT_EQ(saved, (std::vector<std::string> { "1990-01-01", "1990-05-01", "1990-05-12" }));
}

// A birthday under the minimum age stops the form before any request; an
// untouched one is sent as unknown.
TEST_F(AccountScreens, AnUnderAgeBirthdayIsRefusedBeforeTheAccountIsMade)
{
    OpenCompleteProfile();
    // Only the year is moved, which gives 2020-01-01. Against the test app's wall clock, which
    // starts in May 2024, that is four years of age.
    ASSERT_TRUE(Wheel("CompleteProfile/complete", "birthday_year").SetValue("2020"));
    // Counted before the tap, so that an equal count afterwards shows the refusal came from the
    // form itself.
    const int before = app.service().RequestsTo("user_profiles");
    app.Tap("CompleteProfile/complete/create_account_button");
    ASSERT_TRUE(RunUntilShown("CompleteProfile/complete/birthday_error"));
    EXPECT_EQ(app.TextOf("CompleteProfile/complete/birthday_error"), "You must be at least 14");
    EXPECT_EQ(app.service().RequestsTo("user_profiles"), before);
    EXPECT_EQ(app.currentScreen(), "CompleteProfile");

    // Correcting the year on the same form must be enough to get through, so the earlier refusal
    // leaves nothing behind that blocks a second attempt.
    ASSERT_TRUE(Wheel("CompleteProfile/complete", "birthday_year").SetValue("1990"));
    app.Tap("CompleteProfile/complete/create_account_button");
    ASSERT_TRUE(RunUntilScreen("Profile"));
    EXPECT_EQ(profile().userProfileData.birthday, "1990-01-01");
}

// Each test starts with a new account whose password is "primera123", logged in and with the
// password panel already open.
class PasswordChange : public AccountScreens {
protected:
    PasswordChange()
    {
        LogInNewAccount("pablo@example.com", "primera123", "Pablo");
        app.manager().ChangeContext("EditProfile");
        app.RunFrames(2);
        app.Tap("EditProfile/edit/actions/edit_password_button");
        app.RunFrames(1);
    }

    // Type adds to what a field already holds, so the three fields must be empty before this call.
    // The two frames at the end suffice for the form's own checks; callers that expect an answer
    // from the service have to wait for it.
    void Change(const std::string& current, const std::string& first, const std::string& second)
    {
        app.Type(panel + "password_field", current);
        app.Type(panel + "new_password_field", first);
        app.Type(panel + "repeat_password_field", second);
        app.Tap(panel + "change_password_button");
        app.RunFrames(2);
    }

    // Title and text of the generic pop-ups, in order. It stays empty until a test registers its
    // own handler on the pop-ups controller.
    std::vector<std::pair<std::string, std::string>> generic;
    // Ends in a slash so that a field's name can be appended directly.
    const std::string panel = "EditProfile/password_panel/sheet/";
};

// What the form refuses is refused before any request.
TEST_F(PasswordChange, TheFormRefusesBadPasswordsWithoutAskingTheService)
{
    auto& hub = *app.manager().popUps_controller;
    hub.DisplayGenericPopUp.Add(
        [this](std::string title, std::string text) { generic.emplace_back(title, text); });
    struct Case {
        const char* current;
        const char* first;
        const char* second;
        const char* error; // the error line shown, or "" for the pop-up
    };
    // Each row breaks one rule and keeps the others, so the error can be traced to that rule. In
    // the last row the repeat matches and the password is well formed, but it equals the current
    // one, which brings a pop-up instead of an error line.
    const std::vector<Case> cases {
        { "corta", "nueva1234", "nueva1234", "current_password_error" },
        { "primera123", "soloLetras", "soloLetras", "new_password_error" },
        { "primera123", "nueva1234", "nueva12345", "repeat_error" },
        { "primera123", "primera123", "primera123", "" },
    };
    // Taken after the fixture's login, whose own requests must not count against the form.
    const int before = app.service().RequestsTo("user_profiles");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " " + c.first + " " + c.second);
        // Closing and reopening the panel gives the next row a fresh form; otherwise its text
        // would be added to that of the row before.
        app.Tap("EditProfile/password_panel/sheet/cancel_button");
        app.Tap("EditProfile/edit/actions/edit_password_button");
        app.RunFrames(1);
        generic.clear();
        Change(c.current, c.first, c.second);
        // The three lines are checked in each round, so an error left over from the previous row
        // fails too. For the pop-up row none of them may be shown.
        for (const char* line : { "current_password_error", "new_password_error", "repeat_error" })
            EXPECT_EQ(app.IsShown(panel + line), std::string(line) == c.error) << line;
        if (std::string(c.error).empty()) {
            EXPECT_THAT(generic,
                ::testing::ElementsAre(
                    ::testing::Pair("Error", "La anterior contraseña y la nueva no pueden coincidir.")));
        }
    }
    EXPECT_EQ(app.service().RequestsTo("user_profiles"), before);
}

// A wrong current password empties the fields; a right one changes it,
// which the next login proves. Neither password nor digest is ever logged,
// stored, cached or reported.
TEST_F(PasswordChange, TheNewPasswordLogsInAndNoSecretIsKeptInTheClear)
{
    std::ostringstream events;
    quorin::EventStream stream(events);
    // Attached before the first change, so the stream covers the refused change, the accepted one
    // and the login that follows.
    engine::Scenes::CreateKeptNode("eventStream").AddComponent<quorin::EventReporter>(stream);
    auto& hub = *app.manager().popUps_controller;
    hub.DisplayGenericPopUp.Add(
        [this](std::string title, std::string text) { generic.emplace_back(title, text); });

    // The current password is wrong but well formed, so it passes the form's checks and it is the
    // service that refuses it.
    Change("otra12345", "nueva1234", "nueva1234");
    ASSERT_TRUE(RunUntilShown(panel + "current_password_error"));
    EXPECT_THAT(
        generic, ::testing::ElementsAre(::testing::Pair("Error", "Tu contraseña actual es incorrecta.")));
    // The second change below depends on this, since typing into a filled field would append to
    // it.
    for (const char* field : { "password_field", "new_password_field", "repeat_password_field" })
        EXPECT_EQ(FieldText(panel + field), "") << field;

    // Without clearing, the wait below would end at once on the pop-up of the refused change.
    generic.clear();
    Change("primera123", "nueva1234", "nueva1234");
    ASSERT_TRUE(app.RunUntil([this] { return !generic.empty(); }, 10));
    EXPECT_THAT(generic,
        ::testing::ElementsAre(
            ::testing::Pair("Contraseña Cambiada", "Tu contraseña se ha cambiado correctamente.")));
    EXPECT_EQ(app.Find("EditProfile/password_panel")->GetComponent<engine::CanvasGroup>()->alpha, 0);

    // Drops the local login, so the authentication below has to succeed with the new password
    // alone.
    profile().ClearUserData();
    bool loggedIn = false;
    // The controller and the flag are parameters and not captures: the lambda is gone at the end
    // of this statement while its coroutine may still be suspended, and captures would go with it.
    // The flag itself must live until the wait below is over.
    engine::Spawn([](quorin::ProfileController& controller, bool& done) -> engine::Task<void> {
        done = co_await controller.Authenticate(
            "pablo@example.com", quorin::Encrypter::SHA1_Encrypt_String("nueva1234"), false, false);
    }(profile(), loggedIn));
    ASSERT_TRUE(app.RunUntil([&loggedIn] { return loggedIn; }, 10));

    // Holds six strings, the three passwords and the digest of each. The mistyped one is included,
    // as a refused attempt must leave no trace either.
    std::vector<std::string> secrets;
    for (const std::string password : { "primera123", "otra12345", "nueva1234" }) {
        secrets.push_back(password);
        secrets.push_back(quorin::Encrypter::SHA1_Encrypt_String(password));
    }
    for (const std::string& secret : secrets) {
        SCOPED_TRACE(secret);
        for (const platform::DevLogLine& line : app.log().lines())
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        for (const auto& [key, value] : app.preferences().values()) {
            EXPECT_EQ(key.find(secret), std::string::npos) << key;
            // Preferences of other types hold no text to search, so for them only the key is
            // checked.
            if (const auto* text = std::get_if<std::string>(&value)) {
                EXPECT_EQ(text->find(secret), std::string::npos) << key;
            }
        }
        EXPECT_EQ(events.str().find(secret), std::string::npos);
        for (const auto& entry :
            std::filesystem::recursive_directory_iterator(app.dataDirectory() / "cache")) {
            if (!entry.is_regular_file())
                continue;
            // Read whole and in binary mode, so a secret is found inside files that are not text
            // as well.
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(content.find(secret), std::string::npos) << entry.path();
        }
    }
    // Requests are searched for the plain passwords only, because authentication is handed the
    // digest.
    for (const std::string password : { "primera123", "otra12345", "nueva1234" })
        EXPECT_FALSE(AnyRequestContains(password)) << password;
}

TEST_F(AccountScreens, EditingSendsTheProfileAndKeepsTheAddress)
{
    LogInNewAccount("lucia@example.com", "primera123", "Lucía");
    app.manager().ChangeContext("EditProfile");
    app.RunFrames(2);
    EXPECT_EQ(app.TextOf("EditProfile/edit/email_row/email"), "lucia@example.com");
    // The save button appears with the first change and goes away again once the change is saved,
    // as the checks further down confirm.
    EXPECT_FALSE(app.IsShown("EditProfile/edit/save_button"));
    app.Type("EditProfile/edit/surname_field", "Ruiz");
    ASSERT_TRUE(app.IsShown("EditProfile/edit/save_button"));
    ASSERT_TRUE(Wheel("EditProfile/edit", "birthday_year").SetValue("1988"));
    app.Tap("EditProfile/edit/save_button");
    ASSERT_TRUE(RunUntilShown("EditProfile/edit/saved_message"));
    EXPECT_FALSE(app.IsShown("EditProfile/edit/save_button"));

    // What the service now holds, as a new run would read it.
    const std::string id = quorin::EnvironmentDataManager::getUserProfile().value_or("");
    // The id is read before the local data is cleared and put back afterwards, so CheckLoginAsync
    // has a user to look up and the values below can't be leftovers of the edit.
    profile().ClearUserData();
    quorin::EnvironmentDataManager::logInUser(id);
    RunToEnd(profile().CheckLoginAsync());
    EXPECT_EQ(profile().GetUserSurname(), "Ruiz");
    EXPECT_EQ(profile().userProfileData.birthday, "1988-01-01");
    EXPECT_EQ(profile().GetEmail(), "lucia@example.com");
}

// The first step goes on only with the terms accepted, which it links to;
// without them it says so under their box and stays.
TEST_F(AccountScreens, ANewAccountNeedsTheTermsAccepted)
{
    app.manager().ChangeContext("CreateProfile");
    app.RunFrames(2);
    const std::string form = "CreateProfile/create/";
    app.Tap(form + "terms_link/terms_button");
    ASSERT_TRUE(RunUntilScreen("TermsAndConditions"));
    app.RunFrames(2);
    app.Tap("TermsAndConditions/conditions/top_bar/back_button");
    ASSERT_TRUE(RunUntilScreen("CreateProfile"));
    app.RunFrames(2);

    app.Type(form + "email_field", "condiciones@example.com");
    app.Type(form + "password_field", "primera123");
    app.Type(form + "repeat_password_field", "primera123");
    app.Tap(form + "next_button");
    ASSERT_TRUE(app.RunUntil(
        [&] {
            return app.TextOf(form + "terms_error")
                == "Accept the terms and conditions to create the account";
        },
        5));
    EXPECT_TRUE(app.IsShown(form + "terms_error"));
    EXPECT_FALSE(app.IsShown(form + "general_error")) << "the fields themselves are right";
    // Another simulated second passes, so that a late move to the next step would be noticed.
    app.Run(1);
    EXPECT_EQ(app.currentScreen(), "CreateProfile");

    app.Tap(form + "terms_checkbox");
    // Ticking the box removes the error straight away, before the button is pressed again.
    EXPECT_FALSE(app.IsShown(form + "terms_error"));
    app.Tap(form + "next_button");
    ASSERT_TRUE(RunUntilScreen("CompleteProfile"));
}

// Another language brings another session; the login goes along with it, so
// the user stays logged in and the profile still greets them by name.
TEST_F(AccountScreens, SwitchingToCatalanKeepsTheUserLoggedIn)
{
    LogInNewAccount("jordi@example.com", "primera123", "Jordi");
    std::vector<quorin::PopUpType> popUps;
    // Registered before the language changes, so a logout pop-up raised at any moment of the
    // switch is recorded.
    app.manager().popUps_controller->openPopUp.Add(
        [&popUps](quorin::PopUpType type) { popUps.push_back(type); });
    const std::string oldSession = quorin::EnvironmentDataManager::getRecognitionSessionID();
    app.manager().ChangeContext("Settings");
    app.RunFrames(2);
    ASSERT_TRUE(app.IsShown("Settings/settings/account/comms_toggle"));
    // Kept so that the wait after the switch ends on a new read of the profile and not on one made
    // when the settings opened.
    const int profileReads = app.service().RequestsTo("user_profiles/");

    app.Find("Settings/settings/language_selector")->GetComponent<engine::Dropdown>()->SetValue(1);
    ASSERT_TRUE(
        app.RunUntil([this] { return app.TextOf("Settings/settings/top_bar/title") == "Configuració"; }, 10));
    // The settings read the profile again on the new session.
    ASSERT_TRUE(app.RunUntil([&] { return app.service().RequestsTo("user_profiles/") > profileReads; }, 10));
    // Leaves time for a late logout to show before the login is checked.
    app.Run(1);
    EXPECT_NE(quorin::EnvironmentDataManager::getRecognitionSessionID(), oldSession);
    EXPECT_TRUE(quorin::EnvironmentDataManager::isUserLoggedIn());
    EXPECT_THAT(popUps, ::testing::Not(::testing::Contains(quorin::PopUpType::LoggedOutByError)));
    EXPECT_TRUE(app.IsShown("Settings/settings/account/comms_toggle"));

    app.manager().ChangeContext("Profile");
    app.RunFrames(2);
    ASSERT_TRUE(app.RunUntil(
        [this] {
            const std::string greeting = app.TextOf("Profile/profile/header/who/user_name");
            // The bare name is not enough: the label must hold a greeting around it, so a name put
            // there without its translated text keeps the wait going.
            return greeting.find("Jordi") != std::string::npos && greeting != "Jordi";
        },
        10))
        << app.TextOf("Profile/profile/header/who/user_name");
    EXPECT_EQ(app.TextOf("Profile/profile/header/who/email"), "jordi@example.com");
    EXPECT_EQ(app.currentScreen(), "Profile");
}

// Goes through the same dialog three times: cancelled, refused by the service, and carried out.
// The first two must leave the login as it was.
TEST_F(AccountScreens, DeletingTheAccountLogsOutAndSaysSoOnTheGuestScreen)
{
    LogInNewAccount("borrar@example.com", "primera123", "Borja");
    app.manager().ChangeContext("EditProfile");
    app.RunFrames(2);
    app.Tap("EditProfile/edit/actions/delete_account_button");
    ASSERT_TRUE(app.RunUntil([this] { return PanelShown("delete_account_popup"); }, 5));
    // Cancelling keeps everything.
    app.Tap("Foreground/delete_account_popup/card/popup_close");
    app.RunFrames(2);
    EXPECT_FALSE(PanelShown("delete_account_popup"));
    EXPECT_TRUE(quorin::EnvironmentDataManager::isUserLoggedIn());

    // A refusal of the service keeps the login too.
    app.service().ReplyTo("user_profiles/" + quorin::EnvironmentDataManager::getUserProfile().value_or(""),
        500, "Database is busy");
    app.Tap("EditProfile/edit/actions/delete_account_button");
    app.RunFrames(2);
    app.Tap("Foreground/delete_account_popup/card/confirm_button");
    // A fixed second instead of a wait for a condition, since the expected result is that nothing
    // changes.
    app.Run(1);
    EXPECT_TRUE(quorin::EnvironmentDataManager::isUserLoggedIn());
    EXPECT_EQ(app.currentScreen(), "EditProfile");
    EXPECT_FALSE(PanelShown("delete_account_popup"));
    EXPECT_FALSE(PanelShown("account_deleted_popup"));
    // Withdraws the canned 500 so that the real service answers the third attempt.
    app.service().ClearReplies();

    app.Tap("EditProfile/edit/actions/delete_account_button");
    app.RunFrames(2);
    app.Tap("Foreground/delete_account_popup/card/confirm_button");
    ASSERT_TRUE(RunUntilScreen("Guest"));
    EXPECT_FALSE(quorin::EnvironmentDataManager::isUserLoggedIn());
    EXPECT_EQ(profile().GetUserName(), "");
    ASSERT_TRUE(app.RunUntil([this] { return PanelShown("account_deleted_popup"); }, 5));
    EXPECT_EQ(app.TextOf("Foreground/account_deleted_popup/card/text"),
        "We deleted your account. You can create another whenever you like.");
    // Starts as true, so the wait can end only when the service answers that the address is gone.
    // If the account still existed, it would time out.
    bool exists = true;
    engine::Spawn([](bool& found) -> engine::Task<void> {
        found = co_await quorin::AccountsHost::Current().network().GetExistMail("borrar@example.com");
    }(exists));
    ASSERT_TRUE(app.RunUntil([&exists] { return !exists; }, 5));
}

// The mail goes to the service's outbox; a malformed address is refused
// first, an unknown one shows no confirmation.
TEST_F(AccountScreens, AForgottenPasswordMailsAResetLinkToAKnownAddress)
{
    MakeAccount("olvido@example.com", "primera123");
    app.manager().ChangeContext("ForgotPassword");
    app.RunFrames(2);
    const std::string screen = "ForgotPassword/forgot/";
    const int before = app.service().RequestsTo("send_forgotten_password_mail");
    // Lacks the part after the domain's dot, so the form refuses it and the request count stays as
    // it was.
    app.Type(screen + "email_field", "olvido@example");
    app.Tap(screen + "send_button");
    app.RunFrames(2);
    EXPECT_TRUE(app.IsShown(screen + "email_malformed"));
    EXPECT_EQ(app.service().RequestsTo("send_forgotten_password_mail"), before);

    app.Type(screen + "email_field", ".es");
    app.Tap(screen + "send_button");
    app.Run(1);
    EXPECT_FALSE(app.IsShown(screen + "email_sent"));
    EXPECT_EQ(FieldText(screen + "email_field"), "olvido@example.es");

    // Emptied by hand, because typing would otherwise add the right address to the old one.
    app.Find(screen + "email_field")->GetComponent<engine::InputField>()->SetTextWithoutNotify("");
    app.Type(screen + "email_field", "olvido@example.com");
    app.Tap(screen + "send_button");
    ASSERT_TRUE(RunUntilShown(screen + "email_sent"));
    EXPECT_FALSE(app.IsShown(screen + "send_button"));
    int mails = 0;
    // Adds one for each .eml file below the service's folder. A total of one also shows that the
    // unknown address produced no mail.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(app.dataDirectory() / "service"))
        mails += entry.path().extension() == ".eml";
    EXPECT_EQ(mails, 1);
}

// A login the service throttles says so, not that the password is wrong.
TEST_F(AccountScreens, AThrottledLoginSaysToWait)
{
    MakeAccount("prisa@example.com", "primera123");
    // The reply is set in advance, so the login gets a 429 although the password typed below is
    // the right one.
    app.service().ReplyTo("actions/authenticate", 429, "Too many failed logins for this account");
    app.manager().ChangeContext("Login");
    app.RunFrames(2);
    app.Type("Login/login/email_field", "prisa@example.com");
    app.Type("Login/login/password_field", "primera123");
    app.Tap("Login/login/login_button");
    ASSERT_TRUE(RunUntilShown("Login/login/too_many_attempts"));
    EXPECT_FALSE(app.IsShown("Login/login/error_message"));
    // The address stays for the next try, while the password has to be typed again.
    EXPECT_EQ(FieldText("Login/login/email_field"), "prisa@example.com");
    EXPECT_EQ(FieldText("Login/login/password_field"), "");
}

} // namespace
