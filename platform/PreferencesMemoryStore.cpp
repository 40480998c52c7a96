/*
 * Keeps preferences in an ordered map from a key to either an int or a string, and touches no
 * storage of its own. Reads check the type of the stored value as well as the key, so a key set as
 * a string gives GetInt its fallback while HasKey still reports it. A write replaces both value
 * and type.
 */
#include "platform/PreferencesMemoryStore.h"

namespace platform {

PreferencesMemoryStore::PreferencesMemoryStore(PreferenceMap values)
    : m_values(std::move(values))
{
}

bool PreferencesMemoryStore::HasKey(std::string_view key) const
{
    // The map's std::less<> lets find compare the view directly, without building a string for
    // each lookup.
    return m_values.find(key) != m_values.end();
}

int PreferencesMemoryStore::GetInt(std::string_view key, int fallback) const
{
    auto found = m_values.find(key);
    if (found == m_values.end())
        return fallback;
    // Null when the entry holds a string. Texts are not converted: after SetString("a", "5"),
    // GetInt("a", 7) gives 7.
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : fallback;
}

std::string PreferencesMemoryStore::GetString(std::string_view key, std::string_view fallback) const
{
    auto found = m_values.find(key);
    if (found == m_values.end())
        return std::string(fallback);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(fallback);
}

void PreferencesMemoryStore::SetInt(std::string_view key, int value)
{
    m_values.insert_or_assign(std::string(key), value);
}

void PreferencesMemoryStore::SetString(std::string_view key, std::string_view value)
{
    m_values.insert_or_assign(std::string(key), std::string(value));
}

void PreferencesMemoryStore::DeleteKey(std::string_view key)
{
    auto found = m_values.find(key);
    if (found != m_values.end())
        m_values.erase(found);
}

void PreferencesMemoryStore::DeleteAll()
{
    m_values.clear();
}

std::vector<std::string> PreferencesMemoryStore::Keys() const
{
    // Copies in the map's sorted order, so a caller can delete keys while going through the list.
    std::vector<std::string> keys;
    keys.reserve(m_values.size());
    for (const auto& entry : m_values)
        keys.push_back(entry.first);
    return keys;
}

void PreferencesMemoryStore::DeleteKeys(const std::vector<std::string>& keys)
{
    // Keys that are absent or listed twice do no harm, since DeleteKey ignores a key it does not
    // find.
    for (const auto& key : keys)
        DeleteKey(key);
}

void PreferencesMemoryStore::Save()
{
    ++m_saveCount;
}

} // namespace platform
