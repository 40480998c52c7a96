/*
 * Tests the writing of outgoing mail as files and the check of addresses. Outbox.Write turns a
 * Mail and a time into one .eml file and returns its path; the test reads that file back as raw
 * bytes, since line endings matter. Fields with line breaks must be refused, and IsPlausibleEmail
 * is tried on good and bad samples.
 */
#include "service/accounts/Outbox.h"
#include "service/accounts/EmailAddress.h"
#include "service/support/ServiceFixture.h"

#include <fstream>
#include <sstream>

namespace service::testing {
namespace {

TEST(Outbox, WritesOneCompleteMessagePerMail)
{
    TempDirectory directory;
    const Outbox outbox(directory.Path() / "outbox");
    const auto path = outbox.Write(Mail { "Quorin <no-reply@quorin.invalid>", "ana@example.org",
                                       "Restablece tu contraseña", "Hola:\nabre el enlace.\n" },
        fixtureStartTime);
    EXPECT_EQ(path.extension(), ".eml");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string mail = text.str();
    // rfind from position 0 matches only at the very start, so From and To must be the first two
    // lines.
    EXPECT_EQ(mail.rfind("From: Quorin <no-reply@quorin.invalid>\r\nTo: ana@example.org\r\n", 0), 0u);
    EXPECT_NE(mail.find("Subject: =?UTF-8?B?"), std::string::npos);
    // Line feeds of the body become CRLF, after the blank line that ends the headers.
    EXPECT_NE(mail.find("\r\n\r\nHola:\r\nabre el enlace.\r\n"), std::string::npos);
    EXPECT_NE(mail.find("Date: Sun, 15 Jun 2025"), std::string::npos);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory.Path() / "outbox"))
        files += entry.path().extension() == ".eml";
    EXPECT_EQ(files, 1u);
}

TEST(Outbox, RefusesHeaderInjection)
{
    TempDirectory directory;
    const Outbox outbox(directory.Path());
    EXPECT_THROW(outbox.Write(Mail { "a@b.c", "ana@example.org\r\nBcc: all@example.org", "s", "b" }, 0),
        std::invalid_argument);
    EXPECT_THROW(
        outbox.Write(Mail { "a@b.c", "ana@example.org", "s\nX-Evil: 1", "b" }, 0), std::invalid_argument);
}

TEST(EmailAddress, PlausibleAddresses)
{
    for (const char* good : { "ana@example.org", "a.b+tag@sub.example.co.uk", "a/b@example.org" })
        EXPECT_TRUE(IsPlausibleEmail(good)) << good;
    for (const char* bad : { "", "ana", "@example.org", "ana@", "ana@example", "ana@@example.org",
             "ana @example.org", "ana@example.org\r\n", "ana@.org", "ana@example." })
        EXPECT_FALSE(IsPlausibleEmail(bad)) << bad;
    // 250 + 12 = 262 characters in an otherwise ordinary shape, so length alone must refuse it.
    EXPECT_FALSE(IsPlausibleEmail(std::string(250, 'a').append("@example.org")));
}

} // namespace
} // namespace service::testing
