/*
 * Keeps fields in one ordered vector that is scanned from the front, so all lookups by name are
 * linear and share one case-blind comparison.
 */
#include "platform/http/HttpHeaders.h"

#include <algorithm>

namespace platform {

bool HeaderNamesEqual(std::string_view a, std::string_view b)
{
    // Folds ASCII letters only, whatever the locale: 'A' (65) becomes 97, while '-' passes
    // through.
    auto lower
        = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
        return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
    });
}

void HttpHeaders::Set(std::string_view name, std::string_view value)
{
    // Removing first means a replaced field moves to the end of the order.
    Remove(name);
    Add(name, value);
}

void HttpHeaders::Add(std::string_view name, std::string_view value)
{
    m_fields.emplace_back(std::string(name), std::string(value));
}

void HttpHeaders::Remove(std::string_view name)
{
    std::erase_if(m_fields, [&](const Field& field) { return HeaderNamesEqual(field.first, name); });
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const
{
    // The earliest match wins when a header is repeated.
    auto it = std::find_if(m_fields.begin(), m_fields.end(),
        [&](const Field& field) { return HeaderNamesEqual(field.first, name); });
    if (it == m_fields.end())
        return std::nullopt;
    return it->second;
}

} // namespace platform
