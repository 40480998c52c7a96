/*
 * Holds the logic behind the plain request and response types. Headers sit in a list that is
 * searched linearly without regard to case, a request target is split into a raw path and decoded
 * query pairs, and two shorthands build replies with their content type.
 */
#include "service/api/HttpTypes.h"

#include "service/api/PercentEncoding.h"

#include <algorithm>
#include <cctype>

namespace service {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes must be compared first, because std::equal reads as many characters from b as a
    // has. The casts matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

void HeaderMap::Set(std::string name, std::string value)
{
    // A replaced entry keeps its place and its first spelling: setting "Host" and then "HOST"
    // leaves one entry named "Host".
    for (auto& entry : _entries) {
        if (EqualsIgnoringCase(entry.first, name)) {
            entry.second = std::move(value);
            return;
        }
    }
    _entries.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> HeaderMap::Get(std::string_view name) const
{
    for (const auto& entry : _entries) {
        if (EqualsIgnoringCase(entry.first, name))
            return entry.second;
    }
    return std::nullopt;
}

void Request::SetTarget(std::string_view target)
{
    const auto questionMark = target.find('?');
    path = std::string(target.substr(0, questionMark));
    query.clear();
    if (questionMark == std::string_view::npos)
        return;
    std::string_view rest = target.substr(questionMark + 1);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        if (!pair.empty()) {
            const auto eq = pair.find('=');
            // Decoding comes after the split, so an encoded "&" or "=" stays inside its key or
            // value. Text that PercentDecode gives nothing for is kept as sent, and a key without
            // "=" gets an empty value.
            std::string key = PercentDecode(pair.substr(0, eq)).value_or(std::string(pair.substr(0, eq)));
            std::string value;
            if (eq != std::string_view::npos)
                value = PercentDecode(pair.substr(eq + 1)).value_or(std::string(pair.substr(eq + 1)));
            query.emplace_back(std::move(key), std::move(value));
        }
        if (amp == std::string_view::npos)
            break;
        rest = rest.substr(amp + 1);
    }
}

// The first match wins: "a=1&a=2" gives "1".
std::optional<std::string> Request::QueryValue(std::string_view key) const
{
    for (const auto& [k, v] : query) {
        if (k == key)
            return v;
    }
    return std::nullopt;
}

Response Response::Json(int status, std::string body)
{
    return Response { status, "application/json", std::move(body) };
}

Response Response::Text(int status, std::string body)
{
    return Response { status, "text/plain; charset=utf-8", std::move(body) };
}

} // namespace service
