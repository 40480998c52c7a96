#include "service/support/DatabaseSnapshot.h"

#include "service/store/SqliteConnection.h"

#include <vector>

namespace service::testing {

std::string DatabaseSnapshot(const std::string& path)
{
    SqliteConnection db(path);
    std::vector<std::string> tables;
    {
        auto cursor = db.Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (cursor.Next())
            tables.push_back(cursor.Text(0));
    }
    std::string snapshot;
    for (const auto& table : tables) {
        // Refused attempts are counted there on purpose: that is the throttling.
        if (table == "throttle")
            continue;
        snapshot += "[" + table + "]\n";
        // Table names come from the schema itself, not from outside input.
        auto cursor = db.Query("SELECT * FROM \"" + table + "\"");
        while (cursor.Next()) {
            for (int i = 0; i < cursor.Columns(); ++i)
                snapshot += (cursor.IsNull(i) ? std::string("NULL") : cursor.Text(i)) + "|";
            snapshot += "\n";
        }
    }
    return snapshot;
}

} // namespace service::testing
