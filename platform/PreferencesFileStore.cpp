/*
 * Serves reads from a map in memory and rewrites the whole file whenever a call changes that map.
 * The setters and deletions alter the map first and then call Persist, which catches a failed save
 * and marks the map as unsaved. The next change, Save or the destructor then tries again.
 */
#include "platform/PreferencesFileStore.h"

#include "engine/Log.h"

#include <exception>

namespace platform {

// Each member is built from the one before, so the class must declare them in this order. An
// exception from Load leaves the constructor, and no store exists.
PreferencesFileStore::PreferencesFileStore(DataDirectory directory)
    : m_directory(std::move(directory))
    , m_file(m_directory.PathOf(fileName))
    , m_values(m_file.Load())
{
}

PreferencesFileStore::~PreferencesFileStore()
{
    if (m_unsaved)
        Persist();
}

bool PreferencesFileStore::HasKey(std::string_view key) const
{
    return m_values.HasKey(key);
}

int PreferencesFileStore::GetInt(std::string_view key, int fallback) const
{
    return m_values.GetInt(key, fallback);
}

std::string PreferencesFileStore::GetString(std::string_view key, std::string_view fallback) const
{
    return m_values.GetString(key, fallback);
}

void PreferencesFileStore::SetInt(std::string_view key, int value)
{
    if (Holds(key, value))
        return;
    m_values.SetInt(key, value);
    Persist();
}

void PreferencesFileStore::SetString(std::string_view key, std::string_view value)
{
    if (Holds(key, std::string(value)))
        return;
    m_values.SetString(key, value);
    Persist();
}

void PreferencesFileStore::DeleteKey(std::string_view key)
{
    if (!m_values.HasKey(key))
        return;
    m_values.DeleteKey(key);
    Persist();
}

void PreferencesFileStore::DeleteAll()
{
    m_values.DeleteAll();
    Persist();
}

std::vector<std::string> PreferencesFileStore::Keys() const
{
    return m_values.Keys();
}

void PreferencesFileStore::DeleteKeys(const std::vector<std::string>& keys)
{
    bool changed = false;
    for (const auto& key : keys) {
        // Asked before the deletion, which would make the answer false. The deletion itself runs
        // for every key, whether or not a change was already seen.
        changed = changed || m_values.HasKey(key);
        m_values.DeleteKey(key);
    }
    if (changed)
        Persist();
}

void PreferencesFileStore::Save()
{
    if (m_unsaved)
        Persist();
}

// Compares type as well as value: the number 1 and the text "1" differ, so replacing one with the
// other is saved.
bool PreferencesFileStore::Holds(std::string_view key, const PreferenceValue& value) const
{
    auto found = m_values.values().find(key);
    return found != m_values.values().end() && found->second == value;
}

void PreferencesFileStore::Persist()
{
    try {
        m_directory.Ensure();
        m_file.Write(m_values.values());
        m_unsaved = false;
    } catch (const std::exception& error) {
        // Only the first of several failures in a row is logged; a successful save resets this.
        if (!m_unsaved)
            engine::LogError(std::string("preferences: could not save (") + error.what()
                + "); keeping the changes in memory and trying again on the next change");
        m_unsaved = true;
    }
}

} // namespace platform
