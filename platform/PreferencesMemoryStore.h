#pragma once

#include "platform/Preferences.h"

#include <map>
#include <string>
#include <variant>

namespace platform {

using PreferenceValue = std::variant<int, std::string>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

// Preferences that live only as long as the object: the test double, and the
// in-memory half of the file store.
class PreferencesMemoryStore final : public Preferences {
public:
    PreferencesMemoryStore() = default;
    explicit PreferencesMemoryStore(PreferenceMap values);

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

    const PreferenceMap& values() const { return m_values; }
    // How often a save was forced, for tests of code that must force one.
    int saveCount() const { return m_saveCount; }

private:
    PreferenceMap m_values;
    int m_saveCount { 0 };
};

} // namespace platform
