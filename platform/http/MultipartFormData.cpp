#include "platform/http/MultipartFormData.h"

#include <algorithm>
#include <random>

namespace platform {
namespace {

// 128 random bits: a collision with the content is not a practical concern,
// but the content is still checked, since a boundary inside it would cut the
// part short.
constexpr int kBoundaryRandomHexDigits = 32;
constexpr std::string_view kBoundaryPrefix = "----QuorinFormBoundary";

// Quotes and line breaks cannot appear raw inside a quoted parameter; RFC 7578
// section 4.2 suggests percent-encoding them.
std::string QuotedParameter(std::string_view value)
{
    std::string out;
    for (char c : value) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

bool Contains(std::span<const std::uint8_t> haystack, std::string_view needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
               [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); })
        != haystack.end();
}

void Append(std::vector<std::uint8_t>& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

std::string MultipartFormData::RandomBoundary()
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string boundary(kBoundaryPrefix);
    for (int i = 0; i < kBoundaryRandomHexDigits; ++i)
        boundary += kHex[digit(device)];
    return boundary;
}

MultipartBody MultipartFormData::WithFile(const MultipartFilePart& part)
{
    MultipartBody body;
    do {
        body.boundary = RandomBoundary();
    } while (Contains(part.content, body.boundary));
    body.contentType = "multipart/form-data; boundary=" + body.boundary;

    auto& out = body.bytes;
    out.reserve(part.content.size() + 256);
    Append(out, "--" + body.boundary + "\r\n");
    Append(out,
        "Content-Disposition: form-data; name=\"" + QuotedParameter(part.fieldName) + "\"; filename=\""
            + QuotedParameter(part.fileName) + "\"\r\n");
    Append(out, "Content-Type: " + QuotedParameter(part.contentType) + "\r\n\r\n");
    out.insert(out.end(), part.content.begin(), part.content.end());
    // The CRLF after the close delimiter is optional in RFC 2046, but strict
    // parsers (the service's among them) reject a body that ends without it.
    Append(out, "\r\n--" + body.boundary + "--\r\n");
    return body;
}

} // namespace platform
