/*
 * Looks up texts, phrases and country names by exact locale, and loads all three in one
 * transaction. A locale without rows gives nothing or an empty list; no other locale is tried.
 */
#include "service/store/SqliteTextStore.h"

#include "service/store/SqliteRows.h"
#include "service/store/TextFolding.h"

namespace service {

std::optional<std::string> SqliteTextStore::Text(int id, const std::string& locale)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT text FROM texts WHERE id = ? AND locale = ?", id, locale);
    if (!cursor.Next())
        return std::nullopt;
    return cursor.Text(0);
}

std::vector<std::string> SqliteTextStore::Phrases(const std::string& locale)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT text FROM phrases WHERE locale = ? ORDER BY id", locale);
    std::vector<std::string> phrases;
    while (cursor.Next())
        phrases.push_back(cursor.Text(0));
    return phrases;
}

// Sorts by the folded name, so accents and case do not scatter the list; the code settles equal
// names and keeps the page order steady.
std::vector<CountryRecord> SqliteTextStore::Countries(const std::string& locale, PageRequest page)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT code, name FROM countries WHERE locale = ? ORDER BY name_folded, code "
                            "LIMIT ? OFFSET ?",
        locale, page.pageSize, RowOffset(page));
    std::vector<CountryRecord> countries;
    while (cursor.Next())
        countries.push_back(CountryRecord { static_cast<int>(cursor.Int(0)), cursor.Text(1) });
    return countries;
}

// All three lists go in under one Transaction: an exception on one row leaves before Commit is
// reached.
void SqliteTextStore::ImportReferenceData(const ReferenceData& data)
{
    auto db = _pool.Acquire();
    Transaction transaction(*db);
    for (const auto& t : data.texts)
        db->Execute(
            "INSERT OR REPLACE INTO texts (id, locale, text) VALUES (?, ?, ?)", t.id, t.locale, t.text);
    for (const auto& t : data.phrases)
        db->Execute(
            "INSERT OR REPLACE INTO phrases (id, locale, text) VALUES (?, ?, ?)", t.id, t.locale, t.text);
    // For countries the id is the code. The folded name is stored for sorting ("España" as
    // "espana"), so a change to FoldForSearch needs the names imported again.
    for (const auto& t : data.countries)
        db->Execute("INSERT OR REPLACE INTO countries (code, locale, name, name_folded) VALUES (?, ?, ?, ?)",
            t.id, t.locale, t.text, FoldForSearch(t.text));
    transaction.Commit();
}

} // namespace service
