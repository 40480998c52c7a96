/*
 * Appends a row for each view or click and draws the rankings from those rows at query time, with
 * no running totals to keep in step. Media views have a table of their own, while product views
 * and link clicks share one. The ranking queries number their parameters, because some are used
 * more than once. The row readers then turn each cursor into a list.
 */
#include "service/store/SqliteViewStore.h"

#include "service/store/SqliteRows.h"

namespace service {

namespace {

// A viewer is matched by profile when logged in, else by device key.
constexpr const char* viewerFilter
    = "((?1 IS NOT NULL AND profile_guid = ?1) OR (?1 IS NULL AND user_key = ?2))";

} // namespace

void SqliteViewStore::RecordMediaView(const std::string& mediaGuid, const Viewer& viewer, std::int64_t now)
{
    auto db = _pool.Acquire();
    db->Execute("INSERT INTO media_views (media_guid, user_key, profile_guid, time) VALUES (?, ?, ?, ?)",
        mediaGuid, viewer.userKey, viewer.profileGuid, now);
}

// The NULL link_guid is what tells a plain view from a link click in the shared table.
void SqliteViewStore::RecordProductView(
    const std::string& productGuid, const Viewer& viewer, std::int64_t now)
{
    auto db = _pool.Acquire();
    db->Execute("INSERT INTO product_views (product_guid, link_guid, user_key, profile_guid, time) "
                "VALUES (?, NULL, ?, ?, ?)",
        productGuid, viewer.userKey, viewer.profileGuid, now);
}

// The product rankings count rows without looking at link_guid, so a click weighs as much as a
// view there.
void SqliteViewStore::RecordLinkClick(const PurchaseLinkRecord& link, const Viewer& viewer, std::int64_t now)
{
    auto db = _pool.Acquire();
    db->Execute("INSERT INTO product_views (product_guid, link_guid, user_key, profile_guid, time) "
                "VALUES (?, ?, ?, ?, ?)",
        link.productGuid, link.guid, viewer.userKey, viewer.profileGuid, now);
}

// The LEFT JOIN keeps media without views since the given time; they count as 0 and follow the
// viewed ones, latest registered first. The guid settles what is still equal, so that pages do not
// overlap on ties. An absent type turns the type filter off.
std::vector<MediaRef> SqliteViewStore::MostViewedMedia(
    std::int64_t since, std::optional<MediaType> type, PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadMediaRefs(
        db->Query("SELECT m.guid, m.media_type FROM media m "
                  "LEFT JOIN (SELECT media_guid, COUNT(*) AS views FROM media_views WHERE time >= ?1 GROUP "
                  "BY media_guid) v "
                  "ON v.media_guid = m.guid WHERE (?2 IS NULL OR m.media_type = ?2) "
                  "ORDER BY COALESCE(v.views, 0) DESC, m.register_time DESC, m.guid LIMIT ?3 OFFSET ?4",
            since, OptionalTypeCode(type), page.pageSize, RowOffset(page)));
}

// viewerFilter uses ?1 and ?2, so the profile and user key must be bound first and the query's own
// parameters start at ?3. Grouping lists each medium once, at its latest view: rows 1 for A, 2 for
// B and 3 for A give A, then B.
std::vector<MediaRef> SqliteViewStore::ViewHistory(
    const Viewer& viewer, std::int64_t since, std::optional<MediaType> type, PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadMediaRefs(db->Query(
        Sql({ "SELECT m.guid, m.media_type FROM media m JOIN "
              "(SELECT media_guid, MAX(id) AS last_view FROM media_views WHERE ",
            viewerFilter,
            " AND time >= ?3 GROUP BY media_guid) h ON h.media_guid = m.guid "
            "WHERE (?4 IS NULL OR m.media_type = ?4) ORDER BY h.last_view DESC LIMIT ?5 OFFSET ?6" }),
        viewer.profileGuid, viewer.userKey, since, OptionalTypeCode(type), page.pageSize, RowOffset(page)));
}

// The timeline decides which products appear; since limits only the views counted, and those come
// from the whole service, not just from this medium. Timeline rows with an empty product_guid are
// left out. Equal counts go by first appearance, then guid.
std::vector<ProductRecord> SqliteViewStore::MostViewedProductsOfMedia(
    const std::string& mediaGuid, std::int64_t since, PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadProducts(db->Query(
        Sql({ "SELECT ", productColumns,
            " FROM products p JOIN (SELECT product_guid, MIN(time) AS first_time FROM timeline "
            "WHERE media_guid = ?1 AND product_guid <> '' GROUP BY product_guid) t ON t.product_guid = "
            "p.guid "
            "LEFT JOIN (SELECT product_guid, COUNT(*) AS views FROM product_views WHERE time >= ?2 "
            "GROUP BY product_guid) v ON v.product_guid = p.guid "
            "ORDER BY COALESCE(v.views, 0) DESC, t.first_time, p.guid LIMIT ?3 OFFSET ?4" }),
        mediaGuid, since, page.pageSize, RowOffset(page)));
}

// Ranks as for a single medium, but over all media of the series. The season leads the tie-break:
// time 500 in season 1 gives 1000500 and time 300 in season 2 gives 2000300, so season 1 comes
// first. This holds while times stay below 1000000.
std::vector<ProductRecord> SqliteViewStore::MostViewedProductsOfSeries(
    const std::string& seriesGuid, std::int64_t since, PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadProducts(db->Query(
        Sql({ "SELECT ", productColumns,
            " FROM products p JOIN (SELECT tl.product_guid, MIN(e.season_number * 1000000 + tl.time) AS "
            "first_time "
            "FROM timeline tl JOIN media e ON e.guid = tl.media_guid "
            "WHERE e.series_guid = ?1 AND tl.product_guid <> '' GROUP BY tl.product_guid) t "
            "ON t.product_guid = p.guid "
            "LEFT JOIN (SELECT product_guid, COUNT(*) AS views FROM product_views WHERE time >= ?2 "
            "GROUP BY product_guid) v ON v.product_guid = p.guid "
            "ORDER BY COALESCE(v.views, 0) DESC, t.first_time, p.guid LIMIT ?3 OFFSET ?4" }),
        seriesGuid, since, page.pageSize, RowOffset(page)));
}

// The inner join leaves out products this viewer has not seen since the given time. Equal counts
// go by the latest view. As in ViewHistory, the first two parameters belong to viewerFilter.
std::vector<ProductRecord> SqliteViewStore::MostViewedProductsOfViewer(
    const Viewer& viewer, std::int64_t since, PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadProducts(
        db->Query(Sql({ "SELECT ", productColumns,
                      " FROM products p JOIN (SELECT product_guid, COUNT(*) AS views, MAX(id) AS last_view "
                      "FROM product_views WHERE ",
                      viewerFilter,
                      " AND time >= ?3 GROUP BY product_guid) v ON v.product_guid = p.guid "
                      "ORDER BY v.views DESC, v.last_view DESC LIMIT ?4 OFFSET ?5" }),
            viewer.profileGuid, viewer.userKey, since, page.pageSize, RowOffset(page)));
}

} // namespace service
