#pragma once

#include "platform/DataDirectory.h"
#include "platform/Preferences.h"
#include "platform/PreferencesFile.h"
#include "platform/PreferencesMemoryStore.h"

#include <string_view>

namespace platform {

// The app's real preferences: held in memory, written in full to one JSON
// file in the data directory after every change. A write that fails (disk
// full, folder gone) is logged and tried again on the next change or Save;
// the values stay available in memory meanwhile.
class PreferencesFileStore final : public Preferences {
public:
    static constexpr std::string_view fileName = "prefs.json";

    // Loads the file at once (see PreferencesFile::Load for a damaged one).
    explicit PreferencesFileStore(DataDirectory directory);
    ~PreferencesFileStore() override;

    PreferencesFileStore(const PreferencesFileStore&) = delete;
    PreferencesFileStore& operator=(const PreferencesFileStore&) = delete;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    void DeleteKeys(const std::vector<std::string>& keys) override;
    void Save() override;

    // False while a change is only in memory because its write failed.
    bool saved() const { return !m_unsaved; }
    PreferencesFile& file() { return m_file; }

private:
    // Setting a key to the value it already holds costs no write.
    bool Holds(std::string_view key, const PreferenceValue& value) const;
    void Persist();

    DataDirectory m_directory;
    PreferencesFile m_file;
    PreferencesMemoryStore m_values;
    bool m_unsaved { false };
};

} // namespace platform
