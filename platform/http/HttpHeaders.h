#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Header fields in the order they were given. Names compare without regard
// to case, as HTTP wants; values are kept exactly.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    // Replaces every field of that name with one field.
    void Set(std::string_view name, std::string_view value);
    // Keeps earlier fields of the same name (replies may repeat a header).
    void Add(std::string_view name, std::string_view value);
    void Remove(std::string_view name);

    std::optional<std::string> Get(std::string_view name) const;
    bool Has(std::string_view name) const { return Get(name).has_value(); }

    const std::vector<Field>& fields() const { return m_fields; }
    bool empty() const { return m_fields.empty(); }

private:
    std::vector<Field> m_fields;
};

bool HeaderNamesEqual(std::string_view a, std::string_view b);

} // namespace platform
