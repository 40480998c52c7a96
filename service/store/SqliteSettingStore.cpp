/*
 * Reads and writes single key-value rows; a key without a row reads as nothing, not as an empty
 * string.
 */
#include "service/store/SqliteSettingStore.h"

namespace service {

std::optional<std::string> SqliteSettingStore::Setting(const std::string& key)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT value FROM settings WHERE key = ?", key);
    if (!cursor.Next())
        return std::nullopt;
    return cursor.Text(0);
}

void SqliteSettingStore::PutSetting(const std::string& key, const std::string& value)
{
    auto db = _pool.Acquire();
    // Replacing the old value relies on key being unique in the table.
    db->Execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", key, value);
}

} // namespace service
