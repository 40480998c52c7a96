/*
 * Reads the form posted from a password reset link and builds the HTML page that answers it. The
 * functions keep no state and change no password themselves: the caller compares the two parsed
 * fields, applies maxResetPasswordBytes and picks the status and the page kind. The token must
 * have passed IsResetToken before ResetPage builds a page with a form, because it goes into the
 * markup as it stands.
 */
#include "service/api/PasswordResetPage.h"

#include "service/api/PercentEncoding.h"

namespace service {

namespace {

constexpr std::size_t resetTokenLength = 64;

// Plus signs become blanks before the escapes are decoded, so that an escaped plus survives:
// "a%2Bb+c" turns into "a+b c". A malformed escape turns the whole value into an empty text.
std::string FormDecode(std::string_view text)
{
    std::string spaced(text);
    for (char& c : spaced) {
        if (c == '+')
            c = ' ';
    }
    return PercentDecode(spaced).value_or("");
}

const char* Message(PageKind kind)
{
    switch (kind) {
    case PageKind::Form:
        return "Choose a new password for your Quorin account.";
    case PageKind::Mismatch:
        return "The two passwords must be the same and not empty. Try again.";
    case PageKind::Done:
        return "Your password has been changed. You can log in with it in the app.";
    // Invalid leaves the switch for the text below it, which also covers a value outside the enum.
    case PageKind::Invalid:
        break;
    }
    return "This link has expired or has already been used. Ask the app for a new one.";
}

} // namespace

bool IsResetToken(std::string_view token)
{
    if (token.size() != resetTokenLength)
        return false;
    for (const char c : token) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// An absent field stays without a value, while "password=" gives an empty text. Of a repeated
// field the last one counts; other keys and pairs without '=' are skipped.
ResetFormFields ParseResetForm(std::string_view body)
{
    ResetFormFields fields;
    while (!body.empty()) {
        const auto amp = body.find('&');
        // Without a further '&' the length is npos, which takes the rest of the body.
        const auto pair = body.substr(0, amp);
        const auto eq = pair.find('=');
        if (eq != std::string_view::npos) {
            const auto key = pair.substr(0, eq);
            if (key == "password")
                fields.password = FormDecode(pair.substr(eq + 1));
            else if (key == "confirmation")
                fields.confirmation = FormDecode(pair.substr(eq + 1));
        }
        if (amp == std::string_view::npos)
            break;
        body = body.substr(amp + 1);
    }
    return fields;
}

Response ResetPage(int status, PageKind kind, const std::string& token)
{
    std::string html
        = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Quorin</title>"
          "<meta name=\"viewport\" content=\"width=device-width\"></head><body><h1>Quorin</h1><p>";
    html += Message(kind);
    html += "</p>";
    if (kind == PageKind::Form || kind == PageKind::Mismatch) {
        // The action is relative: the page is served at ".../password_reset/<token>".
        html += "<form method=\"post\" action=\"" + token
            + "\">"
              "<p><label>New password <input type=\"password\" name=\"password\" "
              "autocomplete=\"new-password\">"
              "</label></p><p><label>Repeat it <input type=\"password\" name=\"confirmation\" "
              "autocomplete=\"new-password\"></label></p><p><button type=\"submit\">Save</button></p></form>";
    }
    html += "</body></html>";
    Response page { status, "text/html; charset=utf-8", html };
    // The page carries a live reset token: never cached, never framed, never
    // sniffed as something else, and its address is not handed on.
    page.headers.Set("Cache-Control", "no-store");
    page.headers.Set("Content-Security-Policy", "frame-ancestors 'none'");
    page.headers.Set("X-Content-Type-Options", "nosniff");
    page.headers.Set("Referrer-Policy", "no-referrer");
    return page;
}

} // namespace service
