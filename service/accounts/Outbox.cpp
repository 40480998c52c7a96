/*
 * Turns a mail into a complete message file in the outbox folder. Header fields are checked before
 * anything touches the disk, then headers and body go to a ".part" file, which is renamed to
 * ".eml" once the stream has been flushed, checked and closed. One random id serves both the file
 * name and the Message-ID.
 */
#include "service/accounts/Outbox.h"

#include "service/api/RandomId.h"

#include <ctime>
#include <fstream>
#include <stdexcept>

namespace service {

namespace {

// A line break inside a field would end its header early and turn the rest into further headers.
bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// Fractions of a second are cut off and the time is UTC: 0.9 with the file name format gives
// "19700101T000000Z".
std::string FormatTime(double now, const char* format)
{
    const std::time_t seconds = static_cast<std::time_t>(now);
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, format, &utc);
    return buffer;
}

// RFC 2047 keeps a UTF-8 subject intact through 7-bit mail headers.
std::string EncodedWord(const std::string& text)
{
    // Plain Base64: three bytes become four characters of six bits, so "Hi!" turns into "SGkh".
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string base64;
    std::size_t i = 0;
    // Written as i + 2 < size, since size - 2 would wrap around for texts shorter than two bytes.
    for (; i + 2 < text.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(text[i]) << 16)
            | (static_cast<unsigned char>(text[i + 1]) << 8) | static_cast<unsigned char>(text[i + 2]);
        base64 += { alphabet[(v >> 18) & 63], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63],
            alphabet[v & 63] };
    }
    // One byte left over gives two characters and two "=", so "H" becomes "SA=="; two bytes left
    // give three and one "=".
    if (i + 1 == text.size()) {
        const unsigned v = static_cast<unsigned char>(text[i]) << 16;
        base64 += { alphabet[(v >> 18) & 63], alphabet[(v >> 12) & 63], '=', '=' };
    } else if (i + 2 == text.size()) {
        const unsigned v
            = (static_cast<unsigned char>(text[i]) << 16) | (static_cast<unsigned char>(text[i + 1]) << 8);
        base64 += { alphabet[(v >> 18) & 63], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], '=' };
    }
    return "=?UTF-8?B?" + base64 + "?=";
}

} // namespace

Outbox::Outbox(std::filesystem::path directory)
    : _directory(std::move(directory))
{
}

std::filesystem::path Outbox::Write(const Mail& mail, double now) const
{
    if (HasLineBreak(mail.from) || HasLineBreak(mail.to) || HasLineBreak(mail.subject))
        throw std::invalid_argument("mail header fields cannot contain line breaks");
    std::filesystem::create_directories(_directory);
    const std::string id = RandomHex(8);
    // The time comes first, so names sort by second; the id separates mails of the same second.
    const std::string name = FormatTime(now, "%Y%m%dT%H%M%SZ") + "-" + id;
    const auto finalPath = _directory / (name + ".eml");
    const auto partialPath = _directory / (name + ".part");
    {
        // Binary mode keeps the written CRLF pairs as they are on platforms that translate line
        // ends.
        std::ofstream out(partialPath, std::ios::binary | std::ios::trunc);
        out << "From: " << mail.from << "\r\n"
            << "To: " << mail.to << "\r\n"
            << "Subject: " << EncodedWord(mail.subject) << "\r\n"
            << "Date: " << FormatTime(now, "%a, %d %b %Y %H:%M:%S +0000") << "\r\n"
            << "Message-ID: <" << id << "@quorin-service>\r\n"
            << "MIME-Version: 1.0\r\n"
            << "Content-Type: text/plain; charset=UTF-8\r\n"
            << "Content-Transfer-Encoding: 8bit\r\n"
            << "\r\n";
        // Carriage returns are dropped and each "\n" becomes CRLF, so "a\nb" and "a\r\nb" give the
        // same output.
        for (const char c : mail.body) {
            if (c == '\n')
                out << "\r\n";
            else if (c != '\r')
                out << c;
        }
        out << "\r\n";
        // Flushing first brings errors from buffered data to light before the rename can publish
        // the file.
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write mail to " + partialPath.string());
    }
    // Whoever collects the outbox never sees a half-written message.
    std::filesystem::rename(partialPath, finalPath);
    return finalPath;
}

} // namespace service
