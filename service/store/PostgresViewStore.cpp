/*
 * Records media views, product views and link clicks as single rows, and ranks media and products
 * from those rows with one SQL statement per call. Rankings over a whole catalogue, title or
 * series start from the things to be listed and attach the counts, so unviewed entries still
 * appear; the queries about one viewer start from that viewer's rows and list nothing else. The
 * shared viewer condition claims parameters $1 and $2, so any query using it must bind profile and
 * user key first, in that order.
 */
#include "service/store/PostgresStore.h"

#include "service/store/SqliteRows.h"

namespace service {

namespace {

// A viewer is matched by profile when logged in, else by device key.
constexpr const char* viewerFilter
    = "(($1::text IS NOT NULL AND profile_guid = $1::text) OR ($1::text IS NULL AND user_key = $2::text))";

} // namespace

// Stores both the device key and the profile, if there is one. A logged-in viewer is later matched
// by profile on any device, while a logged-out one is matched by device key, whatever profile the
// row carries.
void PgViewStore::RecordMediaView(const std::string& mediaGuid, const Viewer& viewer, std::int64_t now)
{
    auto db = _pool.Acquire();
    db->Execute("INSERT INTO media_views (media_guid, user_key, profile_guid, time) VALUES ($1, $2, $3, $4)",
        mediaGuid, viewer.userKey, viewer.profileGuid, now);
}

void PgViewStore::RecordProductView(const std::string& productGuid, const Viewer& viewer, std::int64_t now)
{
    auto db = _pool.Acquire();
    db->Execute("INSERT INTO product_views (product_guid, link_guid, user_key, profile_guid, time) "
                "VALUES ($1, NULL, $2, $3, $4)",
        productGuid, viewer.userKey, viewer.profileGuid, now);
}

// Goes into the same table as product views, with the link's guid filled in where a plain view has
// NULL. A click therefore counts as one more view of the product in the rankings below.
void PgViewStore::RecordLinkClick(const PurchaseLinkRecord& link, const Viewer& viewer, std::int64_t now)
{
    auto db = _pool.Acquire();
    db->Execute("INSERT INTO product_views (product_guid, link_guid, user_key, profile_guid, time) "
                "VALUES ($1, $2, $3, $4, $5)",
        link.productGuid, link.guid, viewer.userKey, viewer.profileGuid, now);
}

// The time limit sits inside the subquery so that media without recent views survive the LEFT JOIN
// and count as 0. With A viewed three times, and B and C never but B registered later, the order
// is A, B, C. The guid settles remaining ties, compared bytewise whatever the database locale, so
// pages do not overlap by chance. The bigint casts give PostgreSQL a type for a parameter that may
// be NULL.
std::vector<MediaRef> PgViewStore::MostViewedMedia(
    std::int64_t since, std::optional<MediaType> type, PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadMediaRefs(
        db->Query("SELECT m.guid, m.media_type FROM media m "
                  "LEFT JOIN (SELECT media_guid, COUNT(*) AS views FROM media_views "
                  "WHERE time >= $1 GROUP BY media_guid) v ON v.media_guid = m.guid "
                  "WHERE ($2::bigint IS NULL OR m.media_type = $2::bigint) "
                  "ORDER BY COALESCE(v.views, 0) DESC, m.register_time DESC, m.guid COLLATE \"C\" "
                  "LIMIT $3 OFFSET $4",
            since, OptionalTypeCode(type), page.pageSize, RowOffset(page)));
}

// Grouping lists each title once, at its latest view: with row ids 1 and 4 for A and 3 for B, A
// comes first. Sorting by row id instead of time also separates views recorded with the same time.
std::vector<MediaRef> PgViewStore::ViewHistory(
    const Viewer& viewer, std::int64_t since, std::optional<MediaType> type, PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadMediaRefs(db->Query(
        std::string("SELECT m.guid, m.media_type FROM media m JOIN "
                    "(SELECT media_guid, MAX(id) AS last_view FROM media_views WHERE ")
            + viewerFilter
            + " AND time >= $3 GROUP BY media_guid) h ON h.media_guid = m.guid "
              "WHERE ($4::bigint IS NULL OR m.media_type = $4::bigint) ORDER BY h.last_view DESC LIMIT $5 "
              "OFFSET $6",
        viewer.profileGuid, viewer.userKey, since, OptionalTypeCode(type), page.pageSize, RowOffset(page)));
}

// Only products on this title's timeline are listed, and entries with an empty product guid are
// left out. The counts cover all views of a product, wherever it was seen. Equal counts fall back
// to the earliest appearance in the title.
std::vector<ProductRecord> PgViewStore::MostViewedProductsOfMedia(
    const std::string& mediaGuid, std::int64_t since, PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadProducts(db->Query(std::string("SELECT ") + productColumns
            + " FROM products p JOIN (SELECT product_guid, MIN(time) AS first_time FROM timeline "
              "WHERE media_guid = $1 AND product_guid <> '' GROUP BY product_guid) t ON t.product_guid = "
              "p.guid "
              "LEFT JOIN (SELECT product_guid, COUNT(*) AS views FROM product_views WHERE time >= $2 "
              "GROUP BY product_guid) v ON v.product_guid = p.guid "
              "ORDER BY COALESCE(v.views, 0) DESC, t.first_time, p.guid COLLATE \"C\" LIMIT $3 OFFSET $4",
        mediaGuid, since, page.pageSize, RowOffset(page)));
}

// Ties are ordered by season first, then by time within an episode: season 1 at 5000 gives 1005000
// and precedes season 2 at 30, which gives 2000030. This holds while times stay below 1000000.
// Episodes of the same season are not told apart.
std::vector<ProductRecord> PgViewStore::MostViewedProductsOfSeries(
    const std::string& seriesGuid, std::int64_t since, PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadProducts(db->Query(std::string("SELECT ") + productColumns
            + " FROM products p JOIN (SELECT tl.product_guid, MIN(e.season_number * 1000000 + tl.time) AS "
              "first_time "
              "FROM timeline tl JOIN media e ON e.guid = tl.media_guid "
              "WHERE e.series_guid = $1 AND tl.product_guid <> '' GROUP BY tl.product_guid) t "
              "ON t.product_guid = p.guid "
              "LEFT JOIN (SELECT product_guid, COUNT(*) AS views FROM product_views WHERE time >= $2 "
              "GROUP BY product_guid) v ON v.product_guid = p.guid "
              "ORDER BY COALESCE(v.views, 0) DESC, t.first_time, p.guid COLLATE \"C\" LIMIT $3 OFFSET $4",
        seriesGuid, since, page.pageSize, RowOffset(page)));
}

// The inner join leaves out products this viewer has not viewed since the given time. Equal counts
// put the most recently viewed product first.
std::vector<ProductRecord> PgViewStore::MostViewedProductsOfViewer(
    const Viewer& viewer, std::int64_t since, PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadProducts(db->Query(std::string("SELECT ") + productColumns
            + " FROM products p JOIN (SELECT product_guid, COUNT(*) AS views, MAX(id) AS last_view "
              "FROM product_views WHERE "
            + viewerFilter
            + " AND time >= $3 GROUP BY product_guid) v ON v.product_guid = p.guid "
              "ORDER BY v.views DESC, v.last_view DESC LIMIT $4 OFFSET $5",
        viewer.profileGuid, viewer.userKey, since, page.pageSize, RowOffset(page)));
}

} // namespace service
