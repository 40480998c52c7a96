/*
 * Cuts a multipart/form-data body that is wholly in memory into its parts. ParseMultipart takes
 * the boundary from the content type through Parameter, then walks from delimiter to delimiter,
 * reading a header block and copying the bytes that follow it. Parameter also reads the
 * content-disposition header of a part. Structural errors leave through Malformed as a 400, so the
 * caller gets the complete list or an exception.
 */
#include "service/api/MultipartParser.h"

#include "service/api/ApiError.h"
#include "service/store/TextFolding.h"

namespace service {

namespace {

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The value of `name=` among "; "-separated parameters, unquoted.
std::string Parameter(std::string_view header, std::string_view name)
{
    // The search starts at the first ';', so the leading media type or disposition is skipped.
    // rest runs to the end of the header, which is why an unquoted value is cut at its next ';'.
    // Looking up filename in form-data; name="a"; filename="b.wav" passes over name first and then
    // returns b.wav.
    std::size_t at = 0;
    while ((at = header.find(';', at)) != std::string_view::npos) {
        ++at;
        auto rest = Trim(header.substr(at));
        const auto eq = rest.find('=');
        if (eq == std::string_view::npos)
            continue;
        if (LowerAscii(Trim(rest.substr(0, eq))) != name)
            continue;
        auto value = rest.substr(eq + 1);
        if (!value.empty() && value.front() == '"') {
            const auto close = value.find('"', 1);
            return std::string(
                value.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        }
        return std::string(Trim(value.substr(0, value.find(';'))));
    }
    return {};
}

[[noreturn]] void Malformed()
{
    throw ApiError(400, "Malformed multipart body");
}

} // namespace

bool IsMultipart(std::string_view contentType)
{
    return LowerAscii(Trim(contentType.substr(0, contentType.find(';')))) == "multipart/form-data";
}

std::vector<FilePart> ParseMultipart(std::string_view contentType, std::string_view body)
{
    const std::string boundary = Parameter(contentType, "boundary");
    if (boundary.empty())
        throw ApiError(400, "The multipart content type names no boundary");
    const std::string delimiter = "--" + boundary;
    // The line break before a delimiter belongs to the delimiter; searching for both together
    // keeps it out of the part's bytes.
    const std::string nextDelimiter = "\r\n" + delimiter;

    std::size_t at = body.find(delimiter);
    if (at == std::string_view::npos)
        Malformed();
    at += delimiter.size();
    std::vector<FilePart> parts;
    while (true) {
        // Here at sits just behind a delimiter: "--" ends the body and whatever follows is
        // ignored, while a line break opens another part. A body that stops here yields an empty
        // substr and is refused below.
        if (body.substr(at, 2) == "--")
            return parts;
        if (body.substr(at, 2) != "\r\n")
            Malformed();
        at += 2;
        const auto headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string_view::npos)
            Malformed();
        FilePart part;
        for (auto headers = body.substr(at, headersEnd - at); !headers.empty();) {
            const auto lineEnd = headers.find("\r\n");
            const auto line = headers.substr(0, lineEnd);
            const auto colon = line.find(':');
            if (colon != std::string_view::npos) {
                const auto name = LowerAscii(Trim(line.substr(0, colon)));
                const auto value = Trim(line.substr(colon + 1));
                if (name == "content-disposition") {
                    part.fieldName = Parameter(value, "name");
                    part.fileName = Parameter(value, "filename");
                } else if (name == "content-type") {
                    part.contentType = std::string(value);
                }
            }
            // The last header line has no break of its own left, since headersEnd points at it.
            if (lineEnd == std::string_view::npos)
                break;
            headers.remove_prefix(lineEnd + 2);
        }
        const auto contentStart = headersEnd + 4;
        const auto contentEnd = body.find(nextDelimiter, contentStart);
        if (contentEnd == std::string_view::npos)
            Malformed();
        part.bytes = std::string(body.substr(contentStart, contentEnd - contentStart));
        parts.push_back(std::move(part));
        at = contentEnd + nextDelimiter.size();
    }
}

} // namespace service
