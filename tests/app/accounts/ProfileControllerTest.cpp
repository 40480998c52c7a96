#include "app/accounts/AccountsFixture.h"

#include "app/accounts/AccountsHost.h"
#include "app/accounts/CheckProfileFields.h"
#include "app/accounts/Encrypter.h"
#include "app/accounts/ProfileController.h"
#include "app/api/NetworkController.h"
#include "app/base/EnvironmentDataManager.h"

#include "platform/Digest.h"

#include "engine/Spawn.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using apptest::TestApp;
using quorin::CheckProfileFields;
using quorin::ProfileController;
using quorin::ProfileInfo;

namespace {

using accountstest::Accounts;

TEST_F(Accounts, FormFieldsAreStoredInTheirWireEncodings)
{
    struct Case {
        ProfileInfo field;
        std::string text;
        std::string gender;
        int country;
        bool comms;
    };
    profile().SaveData(ProfileInfo::CountryCode, "7");
    const std::vector<Case> cases {
        { ProfileInfo::Gender, "Mujer", "W", 7, false },
        { ProfileInfo::Gender, "Hombre", "M", 7, false },
        { ProfileInfo::Gender, "hombre", "O", 7, false },
        { ProfileInfo::Gender, "", "O", 7, false },
        { ProfileInfo::CountryCode, "34", "O", 34, false },
        { ProfileInfo::CountryCode, "3a", "O", 34, false },
        { ProfileInfo::CountryCode, "", "O", 34, false },
        { ProfileInfo::CountryCode, "-5", "O", 34, false },
        { ProfileInfo::CountryCode, "99999999999999", "O", 34, false },
        { ProfileInfo::AllowComms, "true", "O", 34, true },
        { ProfileInfo::AllowComms, "True", "O", 34, false },
        { ProfileInfo::AllowComms, "true ", "O", 34, false },
    };
    for (const Case& c : cases) {
        profile().SaveData(c.field, c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(profile().userProfileData.gender.value_or(""), c.gender);
        EXPECT_EQ(profile().userProfileCreationParams.gender.value_or(""), c.gender);
        EXPECT_EQ(profile().userProfileData.country_code, c.country);
        EXPECT_EQ(profile().userProfileCreationParams.country_code, c.country);
        EXPECT_EQ(profile().userProfileData.allow_comms, c.comms);
    }
    profile().SaveData(ProfileInfo::Gender, "Mujer");
    EXPECT_EQ(profile().GetGender(), "Mujer");
    profile().SaveData(ProfileInfo::Gender, "Hombre");
    EXPECT_EQ(profile().GetGender(), "Hombre");
    profile().SaveData(ProfileInfo::Gender, "x");
    EXPECT_EQ(profile().GetGender(), "Otro");
}

TEST_F(Accounts, BirthdayPartsAndTheDefaultsOfANewAccount)
{
    profile().SaveData(ProfileInfo::Birthday, "1985-07-23");
    EXPECT_EQ(profile().GetYear(), "1985");
    EXPECT_EQ(profile().GetMonth(), "07");
    EXPECT_EQ(profile().GetDay(), "23");
    profile().SaveData(ProfileInfo::Birthday, "1985-07");
    EXPECT_EQ(profile().GetMonth(), "07");
    EXPECT_EQ(profile().GetDay(), "");

    quorin::DataSchemes::UserProfileCreationParams params;
    ProfileController::CheckBeforeSend(params);
    EXPECT_EQ(params.birthday, "1900-01-01");
    EXPECT_EQ(params.gender, "1");
    EXPECT_EQ(params.name, "");
    EXPECT_EQ(params.surname, "");
}

TEST_F(Accounts, PasswordsAreKeptOnlyAsTheirLowerCaseSha1)
{
    EXPECT_EQ(quorin::Encrypter::SHA1_Encrypt_String("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(quorin::Encrypter::SHA1_Encrypt("abc").size(), 20u);
    // UTF-8 bytes, not code points or another encoding.
    EXPECT_EQ(quorin::Encrypter::SHA1_Encrypt_String("ñ"), "c94bcf8c2a99decd9ede6a0a0fc681362c202fc3");
    profile().SaveData(ProfileInfo::Password, "secreto12");
    EXPECT_EQ(profile().userProfileCreationParams.hpassword, quorin::Encrypter::SHA1_Encrypt_String("secreto12"));
}

TEST(PasswordRule, EightCharactersWithADigitAndALetterOfAnyScript)
{
    struct Case {
        const char* password;
        bool passes;
    };
    const std::vector<Case> cases {
        { "abcdefg1", true },
        { "1234567a", true },
        { "ñandú123", true }, // eight characters, more bytes
        { "пароль12", true },
        { "密码密码密码密1", true },
        { "abcdefgh", false },
        { "12345678", false },
        { "abc1234", false },
        { "ñandú12", false }, // seven characters though nine bytes
        { "!!!!!!!1", false },
        { "€€€€€€€1", false },
        { "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckProfileFields::CheckPassword(c.password), c.passes) << c.password;
    EXPECT_FALSE(CheckProfileFields::CheckPassword(std::string(quorin::fieldCaps::password, 'a') + "1"));
}

TEST(EmailFormat, StandardMailSyntaxWithinTheCap)
{
    struct Case {
        std::string address;
        bool valid;
    };
    const std::vector<Case> cases {
        { "ana@example.com", true },
        { "ana.maria+tv@mail.example.es", true },
        { "o'neil@example.ie", true },
        { "ana@localhost", false },
        { "nada", false },
        { "", false },
        { "@example.com", false },
        { "ana@", false },
        { "ana@@example.com", false },
        { "ana@exa mple.com", false },
        { ".ana@example.com", false },
        { "ana..maria@example.com", false },
        { "ana@-example.com", false },
        { "ana@example..com", false },
        { "ana@example.com.", false },
        { std::string(65, 'a') + "@example.com", false },
        { "a@" + std::string(250, 'b') + ".com", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckProfileFields::IsEmailFormatValid(c.address), c.valid) << c.address;
}

TEST_F(Accounts, AMalformedAddressIsRefusedWithoutAskingTheService)
{
    auto& checker = app.Find(app.currentScreen())->AddComponent<CheckProfileFields>();
    std::vector<std::string> messages;
    checker.onEmailIncorrect.Add([&messages](const std::string& message) { messages.push_back(message); });
    const int before = app.service().RequestsTo("by_email");
    RunToEnd(checker.CheckEmail("not an address"));
    EXPECT_EQ(app.service().RequestsTo("by_email"), before);
    EXPECT_THAT(messages, ::testing::ElementsAre("Este formato no es válido"));

    MakeAccount("taken@example.com", "primera123");
    messages.clear();
    RunToEnd(checker.CheckEmail("taken@example.com"));
    EXPECT_THAT(messages, ::testing::ElementsAre("Este correo ya ha sido registrado"));
}

TEST_F(Accounts, TheLoginScreenSendsOnlyTheDigestAndOpensTheProfile)
{
    MakeAccount("ana@example.com", "claveSegura1");
    ASSERT_FALSE(quorin::EnvironmentDataManager::isUserLoggedIn());
    app.manager().ChangeContext("Login");
    app.RunFrames(2);

    // Checked before anything is sent.
    const int before = app.service().RequestsTo("by_email");
    app.Tap("Login/login/login_button");
    app.RunFrames(2);
    EXPECT_TRUE(app.IsShown("Login/login/email_missing"));
    EXPECT_TRUE(app.IsShown("Login/login/password_missing"));
    app.Type("Login/login/email_field", "ana@example");
    app.Tap("Login/login/login_button");
    app.RunFrames(2);
    EXPECT_TRUE(app.IsShown("Login/login/email_malformed"));
    EXPECT_EQ(app.service().RequestsTo("by_email"), before);

    // A wrong password keeps the e-mail and empties the password.
    app.Type("Login/login/email_field", ".com");
    app.Type("Login/login/password_field", "otraClave9");
    app.Tap("Login/login/login_button");
    ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("Login/login/error_message"); }, 10));
    EXPECT_EQ(app.currentScreen(), "Login");
    EXPECT_FALSE(quorin::EnvironmentDataManager::isUserLoggedIn());
    auto field = [this](const char* name) {
        return app.Find(std::string("Login/login/") + name)->GetComponent<engine::InputField>()->text();
    };
    EXPECT_EQ(field("email_field"), "ana@example.com");
    EXPECT_EQ(field("password_field"), "");

    app.Type("Login/login/password_field", "claveSegura1");
    app.Tap("Login/login/login_button");
    ASSERT_TRUE(app.RunUntil([this] { return app.currentScreen() == "Profile"; }, 10));
    EXPECT_TRUE(quorin::EnvironmentDataManager::isUserLoggedIn());
    EXPECT_EQ(profile().GetEmail(), "ana@example.com");
    EXPECT_TRUE(AnyRequestContains(quorin::Encrypter::SHA1_Encrypt_String("claveSegura1")));
    EXPECT_FALSE(AnyRequestContains("claveSegura1"));
    EXPECT_FALSE(AnyRequestContains(
        platform::Sha1Hex("claveSegura1", platform::HexCase::Upper)));
    for (const platform::DevLogLine& line : app.log().lines()) {
        EXPECT_EQ(line.text.find("claveSegura1"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(quorin::Encrypter::SHA1_Encrypt_String("claveSegura1")), std::string::npos)
            << line.text;
    }

    // Logging out keeps the name in memory and leads to discover.
    ASSERT_TRUE(app.RunUntil([this] { return app.IsShown("Profile/profile/logout_button"); }, 5));
    app.Tap("Profile/profile/logout_button");
    ASSERT_TRUE(app.RunUntil([this] { return app.currentScreen() == "Descubre"; }, 5));
    EXPECT_FALSE(quorin::EnvironmentDataManager::isUserLoggedIn());
    EXPECT_EQ(profile().GetEmail(), "ana@example.com");
    app.manager().ChangeContext("Profile");
    EXPECT_EQ(app.currentScreen(), "Guest");
}

} // namespace
