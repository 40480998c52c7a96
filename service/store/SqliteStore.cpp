/*
 * Stores and reads sessions, profiles, media, products and their views in SQLite, turning rows
 * into record structs. Each query method takes a connection from _pool, runs its SQL through Query
 * or Execute and copies the rows out before it returns, so callers never hold a cursor. The Read
 * helpers pick columns by position, which ties them to the column order of the SELECTs that feed
 * them. Cursors and transactions are declared after the connection they use, and so end before it
 * is released. Writes that span several tables run in one Transaction.
 */
#include "service/store/SqliteStore.h"

#include "service/store/Migrations.h"
#include "service/store/TextFolding.h"

namespace service {

namespace {

// Pages count from 0: page 3 with 20 rows per page skips 60 rows, and page 0 skips none. One
// factor is widened before the multiplication, so page 50000 with 50000 rows per page gives
// 2500000000, which a 32-bit int could not hold.
std::int64_t Offset(PageRequest page)
{
    return static_cast<std::int64_t>(page.page) * page.pageSize;
}

// An absent type is bound as NULL, and the queries test for that to switch their type filter off.
// One SQL text, and so one cached statement, serves both cases.
std::optional<std::int64_t> TypeCode(std::optional<MediaType> type)
{
    if (!type)
        return std::nullopt;
    return static_cast<std::int64_t>(*type);
}

// Expects the guid in column 0 and the type code in column 1. The cursor is taken by value, so its
// statement is reset once the list is complete, or when an exception leaves the loop.
std::vector<MediaRef> ReadMediaRefs(Cursor cursor)
{
    std::vector<MediaRef> refs;
    // A code that MediaTypeFromCode does not know is listed as a film, so one odd row does not
    // fail the whole page.
    while (cursor.Next())
        refs.push_back(
            MediaRef { cursor.Text(0), MediaTypeFromCode(cursor.Int(1)).value_or(MediaType::Film) });
    return refs;
}

// The order must match ReadProduct, which reads by position. The p. prefix obliges every query
// that uses this list to alias products as p.
constexpr const char* productColumns
    = "p.guid, p.name, p.description, p.brand_guid, p.icon_picture, p.outstanding";

ProductRecord ReadProduct(const Cursor& cursor)
{
    return ProductRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2), cursor.Text(3), cursor.Text(4),
        static_cast<int>(cursor.Int(5)) };
}

std::vector<ProductRecord> ReadProducts(Cursor cursor)
{
    std::vector<ProductRecord> products;
    while (cursor.Next())
        products.push_back(ReadProduct(cursor));
    return products;
}

// Both purchase link queries select guid, product_guid, retailer_guid, price, currency and url in
// this order. A column added to one of them has to be added to the other and here.
PurchaseLinkRecord ReadLink(const Cursor& cursor)
{
    return PurchaseLinkRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2), cursor.Real(3),
        cursor.Text(4), cursor.Text(5) };
}

std::vector<BrandRecord> ReadBrands(Cursor cursor)
{
    std::vector<BrandRecord> brands;
    while (cursor.Next())
        brands.push_back(BrandRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2) });
    return brands;
}

SessionRecord ReadSession(const Cursor& cursor)
{
    SessionRecord session;
    session.guid = cursor.Text(0);
    session.userKey = cursor.Text(1);
    session.locale = cursor.Text(2);
    session.appVersion = cursor.Text(3);
    session.clientAddress = cursor.Text(4);
    session.creationTime = cursor.Int(5);
    session.lastAccessTime = cursor.Int(6);
    session.mustUpgrade = cursor.Int(7) != 0;
    // NULL means that no profile is attached to the session. OptionalText keeps that apart from an
    // empty text, which plain Text would not.
    session.profileGuid = cursor.OptionalText(8);
    return session;
}

// Ten columns, read as 0 to 9 by ReadProfile, so a new one belongs at the end. email_key is not
// read back; here it only serves the conflict check and the lookup by email.
constexpr const char* profileColumns
    = "guid, email, password_hash, name, surname, birthday, gender, country_code, "
      "allow_comms, creation_time";

ProfileRecord ReadProfile(const Cursor& cursor)
{
    ProfileRecord profile;
    profile.guid = cursor.Text(0);
    profile.email = cursor.Text(1);
    profile.passwordHash = cursor.Text(2);
    profile.name = cursor.Text(3);
    profile.surname = cursor.Text(4);
    profile.birthday = cursor.Text(5);
    profile.gender = cursor.Text(6);
    profile.countryCode = static_cast<int>(cursor.Int(7));
    profile.allowComms = cursor.Int(8) != 0;
    profile.creationTime = cursor.Int(9);
    return profile;
}

// A viewer is matched by profile when logged in, else by device key.
constexpr const char* viewerFilter
    = "((?1 IS NOT NULL AND profile_guid = ?1) OR (?1 IS NULL AND user_key = ?2))";

} // namespace

SqliteStore::SqliteStore(const std::string& path, std::size_t maxConnections)
    : _pool(path, maxConnections)
{
    // Migrations run before the constructor returns, so the other methods can count on the current
    // schema. If they throw, no store comes into being.
    auto connection = _pool.Acquire();
    ApplyMigrations(*connection);
}

std::string SqliteStore::UserKeyForDevice(
    const std::string& deviceId, const std::string& newKey, std::int64_t now)
{
    auto db = _pool.Acquire();
    // Inserting first and reading afterwards gives two simultaneous requests for one device the
    // same key: the second insert does nothing, and both SELECTs find the first key. If the device
    // already has K1 and newKey is K2, K2 is dropped and K1 returned. Callers must go on with the
    // returned key, not with newKey.
    db->Execute("INSERT INTO user_keys (guid, device_id, creation_time) VALUES (?, ?, ?) ON "
                "CONFLICT(device_id) DO NOTHING",
        newKey, deviceId, now);
    auto cursor = db->Query("SELECT guid FROM user_keys WHERE device_id = ?", deviceId);
    // The insert leaves a row for the device whether or not it was new, so an empty result means
    // the row was removed between the two statements.
    if (!cursor.Next())
        throw StoreError("user key vanished for a device");
    return cursor.Text(0);
}

bool SqliteStore::UserKeyExists(const std::string& userKey)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT 1 FROM user_keys WHERE guid = ?", userKey);
    return cursor.Next();
}

void SqliteStore::InsertSession(const SessionRecord& s)
{
    auto db = _pool.Acquire();
    // The values are bound in the order of the column list. An absent profileGuid is stored as
    // NULL, which is the state of a session before login.
    db->Execute("INSERT INTO sessions (guid, user_key, locale, app_version, client_address, creation_time, "
                "last_access_time, must_upgrade, profile_guid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        s.guid, s.userKey, s.locale, s.appVersion, s.clientAddress, s.creationTime, s.lastAccessTime,
        s.mustUpgrade, s.profileGuid);
}

std::optional<SessionRecord> SqliteStore::FindSession(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT guid, user_key, locale, app_version, client_address, creation_time, "
                            "last_access_time, must_upgrade, profile_guid FROM sessions WHERE guid = ?",
        guid);
    if (!cursor.Next())
        return std::nullopt;
    return ReadSession(cursor);
}

void SqliteStore::TouchSession(const std::string& guid, std::int64_t now)
{
    auto db = _pool.Acquire();
    // An unknown guid updates no row and raises no error, so this cannot be used to test whether a
    // session exists.
    db->Execute("UPDATE sessions SET last_access_time = ? WHERE guid = ?", now, guid);
}

// Passing nullopt writes NULL, which detaches the profile while the session and its user key
// remain.
void SqliteStore::SetSessionProfile(const std::string& guid, const std::optional<std::string>& profileGuid)
{
    auto db = _pool.Acquire();
    db->Execute("UPDATE sessions SET profile_guid = ? WHERE guid = ?", profileGuid, guid);
}

std::optional<MediaRecord> SqliteStore::FindMedia(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto cursor
        = db->Query("SELECT guid, media_type, title, description, cast_text, director, duration, "
                    "production_year, register_time, icon_picture, bg_picture, series_guid, season_number, "
                    "chapter_number, number_of_seasons FROM media WHERE guid = ?",
            guid);
    if (!cursor.Next())
        return std::nullopt;
    MediaRecord media;
    media.guid = cursor.Text(0);
    // The same fallback as in ReadMediaRefs, so a title has the same type in a list and on its
    // own.
    media.type = MediaTypeFromCode(cursor.Int(1)).value_or(MediaType::Film);
    media.title = cursor.Text(2);
    media.description = cursor.Text(3);
    media.cast = cursor.Text(4);
    media.director = cursor.Text(5);
    media.duration = static_cast<int>(cursor.Int(6));
    media.productionYear = static_cast<int>(cursor.Int(7));
    media.registerTime = cursor.Int(8);
    media.iconPicture = cursor.Text(9);
    media.backgroundPicture = cursor.Text(10);
    // NULL for media outside a series. Text turns it into an empty string, which is the form
    // ImportCatalogue maps to NULL when it writes.
    media.seriesGuid = cursor.Text(11);
    media.seasonNumber = static_cast<int>(cursor.Int(12));
    media.chapterNumber = cursor.Text(13);
    media.numberOfSeasons = static_cast<int>(cursor.Int(14));
    return media;
}

// The since bound limits which views are counted, not which media are listed: the LEFT JOIN keeps
// titles without a view in that span, and COALESCE counts them as 0. With views of 5, 0 and 5, the
// two fives come first, the later registered one ahead of the other. The closing guid settles the
// remaining ties, so that rows do not change places between one page and the next.
std::vector<MediaRef> SqliteStore::MostViewedMedia(
    std::int64_t since, std::optional<MediaType> type, PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadMediaRefs(
        db->Query("SELECT m.guid, m.media_type FROM media m "
                  "LEFT JOIN (SELECT media_guid, COUNT(*) AS views FROM media_views WHERE time >= ?1 GROUP "
                  "BY media_guid) v "
                  "ON v.media_guid = m.guid WHERE (?2 IS NULL OR m.media_type = ?2) "
                  "ORDER BY COALESCE(v.views, 0) DESC, m.register_time DESC, m.guid LIMIT ?3 OFFSET ?4",
            since, TypeCode(type), page.pageSize, Offset(page)));
}

// Here since is a cut-off on the media themselves, and it is inclusive: a title registered exactly
// at since is still listed. The guid fixes the order of titles with equal register times.
std::vector<MediaRef> SqliteStore::RecentlyAddedMedia(
    std::int64_t since, std::optional<MediaType> type, PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadMediaRefs(db->Query("SELECT guid, media_type FROM media WHERE register_time >= ?1 "
                                   "AND (?2 IS NULL OR media_type = ?2) "
                                   "ORDER BY register_time DESC, guid LIMIT ?3 OFFSET ?4",
        since, TypeCode(type), page.pageSize, Offset(page)));
}

// Each title appears once, placed by the highest id among its matching views. Views of A, B and A
// again with ids 1, 2 and 3 put A (3) before B (2). This relies on ids that are unique and grow
// with each new view.
std::vector<MediaRef> SqliteStore::ViewHistory(
    const Viewer& viewer, std::int64_t since, std::optional<MediaType> type, PageRequest page)
{
    auto db = _pool.Acquire();
    // viewerFilter uses ?1 and ?2, so the profile and the user key must be bound first and in that
    // order. The numbered form lets one bound value appear several times in the text. The query's
    // own parameters start at ?3.
    return ReadMediaRefs(
        db->Query(std::string("SELECT m.guid, m.media_type FROM media m JOIN "
                              "(SELECT media_guid, MAX(id) AS last_view FROM media_views WHERE ")
                + viewerFilter
                + " AND time >= ?3 GROUP BY media_guid) h ON h.media_guid = m.guid "
                  "WHERE (?4 IS NULL OR m.media_type = ?4) ORDER BY h.last_view DESC LIMIT ?5 OFFSET ?6",
            viewer.profileGuid, viewer.userKey, since, TypeCode(type), page.pageSize, Offset(page)));
}

// Expects keywords that are already folded the way FoldForSearch folded title_folded at import;
// with another folding, titles would be missed.
std::vector<MediaRef> SqliteStore::SearchMediaTitles(const std::string& foldedKeywords, PageRequest page)
{
    std::string pattern;
    for (const char c : foldedKeywords) {
        // The keywords have to match literally, so the LIKE wildcards and the escape character
        // itself get a backslash in front: 50% becomes 50\%. Without it, a typed % would match any
        // run of characters.
        if (c == '%' || c == '_' || c == '\\')
            pattern.push_back('\\');
        pattern.push_back(c);
    }
    auto db = _pool.Acquire();
    // The escaped pattern is for LIKE only. The prefix test compares plain text and therefore
    // binds the unescaped keywords as ?2. Searching for "star" ranks "star map" (0) ahead of "lone
    // star" (1), although "lone star" comes first in the alphabet.
    return ReadMediaRefs(
        db->Query("SELECT guid, media_type FROM media "
                  "WHERE title_folded LIKE '%' || ?1 || '%' ESCAPE '\\' "
                  "ORDER BY CASE WHEN substr(title_folded, 1, length(?2)) = ?2 THEN 0 ELSE 1 END, "
                  "title_folded, guid LIMIT ?3 OFFSET ?4",
            pattern, foldedKeywords, page.pageSize, Offset(page)));
}

std::vector<MediaRef> SqliteStore::EpisodesOfSeason(const std::string& seriesGuid, int season)
{
    auto db = _pool.Acquire();
    // chapter_number is text, and sorting it as such would put "10" before "2". The cast sorts by
    // the leading number, and the text itself then orders chapters with the same number, such as
    // "2" before "2b".
    return ReadMediaRefs(
        db->Query("SELECT guid, media_type FROM media WHERE series_guid = ? AND season_number = ? "
                  "ORDER BY CAST(chapter_number AS INTEGER), chapter_number, guid",
            seriesGuid, season));
}

void SqliteStore::RecordMediaView(const std::string& mediaGuid, const Viewer& viewer, std::int64_t now)
{
    auto db = _pool.Acquire();
    // The user key is stored beside the profile, so the row can still be found by device after
    // DeleteProfile has cleared profile_guid. Each view adds a row, and the rankings count these
    // rows.
    db->Execute("INSERT INTO media_views (media_guid, user_key, profile_guid, time) VALUES (?, ?, ?, ?)",
        mediaGuid, viewer.userKey, viewer.profileGuid, now);
}

std::optional<ProductRecord> SqliteStore::FindProduct(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto cursor
        = db->Query(std::string("SELECT ") + productColumns + " FROM products p WHERE p.guid = ?", guid);
    if (!cursor.Next())
        return std::nullopt;
    return ReadProduct(cursor);
}

// The first subquery reduces the timeline to one row per product with its earliest time, so a
// product shown five times is listed once. The second counts views of the product since the given
// time, wherever it was seen, not just in this media. Products without views count as 0 and follow
// in order of first appearance.
std::vector<ProductRecord> SqliteStore::MostViewedProductsOfMedia(
    const std::string& mediaGuid, std::int64_t since, PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadProducts(db->Query(std::string("SELECT ") + productColumns
            + " FROM products p JOIN (SELECT product_guid, MIN(time) AS first_time FROM timeline "
              "WHERE media_guid = ?1 AND product_guid <> '' GROUP BY product_guid) t ON t.product_guid = "
              "p.guid "
              "LEFT JOIN (SELECT product_guid, COUNT(*) AS views FROM product_views WHERE time >= ?2 "
              "GROUP BY product_guid) v ON v.product_guid = p.guid "
              "ORDER BY COALESCE(v.views, 0) DESC, t.first_time, p.guid LIMIT ?3 OFFSET ?4",
        mediaGuid, since, page.pageSize, Offset(page)));
}

// Works like MostViewedProductsOfMedia, but over the timelines of all media in the series. The
// season is scaled into the sort key: time 30 in season 2 gives 2000030 and so follows time 5000
// in season 1, which gives 1005000. This holds as long as times stay below 1000000.
std::vector<ProductRecord> SqliteStore::MostViewedProductsOfSeries(
    const std::string& seriesGuid, std::int64_t since, PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadProducts(db->Query(std::string("SELECT ") + productColumns
            + " FROM products p JOIN (SELECT tl.product_guid, MIN(e.season_number * 1000000 + tl.time) AS "
              "first_time "
              "FROM timeline tl JOIN media e ON e.guid = tl.media_guid "
              "WHERE e.series_guid = ?1 AND tl.product_guid <> '' GROUP BY tl.product_guid) t "
              "ON t.product_guid = p.guid "
              "LEFT JOIN (SELECT product_guid, COUNT(*) AS views FROM product_views WHERE time >= ?2 "
              "GROUP BY product_guid) v ON v.product_guid = p.guid "
              "ORDER BY COALESCE(v.views, 0) DESC, t.first_time, p.guid LIMIT ?3 OFFSET ?4",
        seriesGuid, since, page.pageSize, Offset(page)));
}

// The plain JOIN leaves out products this viewer has not viewed, so no COALESCE is needed here. Of
// two products with the same count, the one viewed last comes first.
std::vector<ProductRecord> SqliteStore::MostViewedProductsOfViewer(
    const Viewer& viewer, std::int64_t since, PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadProducts(db->Query(std::string("SELECT ") + productColumns
            + " FROM products p JOIN (SELECT product_guid, COUNT(*) AS views, MAX(id) AS last_view "
              "FROM product_views WHERE "
            + viewerFilter
            + " AND time >= ?3 GROUP BY product_guid) v ON v.product_guid = p.guid "
              "ORDER BY v.views DESC, v.last_view DESC LIMIT ?4 OFFSET ?5",
        viewer.profileGuid, viewer.userKey, since, page.pageSize, Offset(page)));
}

std::vector<TimelineRecord> SqliteStore::Timeline(
    const std::string& mediaGuid, bool justOutstanding, PageRequest page)
{
    auto db = _pool.Acquire();
    // justOutstanding is bound as 0 or 1. With 0 the first half of the OR is true for each row and
    // the whole timeline is returned; with 1 only rows with a non-zero outstanding remain. The id
    // orders entries that share a time.
    auto cursor = db->Query("SELECT media_guid, product_guid, time, similarity, outstanding FROM timeline "
                            "WHERE media_guid = ?1 AND (?2 = 0 OR outstanding <> 0) "
                            "ORDER BY time, id LIMIT ?3 OFFSET ?4",
        mediaGuid, justOutstanding, page.pageSize, Offset(page));
    std::vector<TimelineRecord> entries;
    while (cursor.Next())
        entries.push_back(TimelineRecord { cursor.Text(0), cursor.Text(1), cursor.Real(2),
            static_cast<int>(cursor.Int(3)), static_cast<int>(cursor.Int(4)) });
    return entries;
}

std::vector<PurchaseLinkRecord> SqliteStore::PurchaseLinks(const std::string& productGuid)
{
    auto db = _pool.Acquire();
    // position is the running number given by ImportCatalogue, so links come back in the order the
    // catalogue listed them.
    auto cursor
        = db->Query("SELECT guid, product_guid, retailer_guid, price, currency, url FROM purchase_links "
                    "WHERE product_guid = ? ORDER BY position, guid",
            productGuid);
    std::vector<PurchaseLinkRecord> links;
    while (cursor.Next())
        links.push_back(ReadLink(cursor));
    return links;
}

std::optional<PurchaseLinkRecord> SqliteStore::FindPurchaseLink(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query(
        "SELECT guid, product_guid, retailer_guid, price, currency, url FROM purchase_links WHERE guid = ?",
        guid);
    if (!cursor.Next())
        return std::nullopt;
    return ReadLink(cursor);
}

void SqliteStore::RecordProductView(const std::string& productGuid, const Viewer& viewer, std::int64_t now)
{
    auto db = _pool.Acquire();
    // link_guid stays NULL for a view of the product itself; RecordLinkClick fills it in.
    db->Execute("INSERT INTO product_views (product_guid, link_guid, user_key, profile_guid, time) "
                "VALUES (?, NULL, ?, ?, ?)",
        productGuid, viewer.userKey, viewer.profileGuid, now);
}

// A click goes into product_views too. The product rankings do not filter on link_guid, so a click
// raises the product's count just as a view does.
void SqliteStore::RecordLinkClick(const PurchaseLinkRecord& link, const Viewer& viewer, std::int64_t now)
{
    auto db = _pool.Acquire();
    db->Execute("INSERT INTO product_views (product_guid, link_guid, user_key, profile_guid, time) "
                "VALUES (?, ?, ?, ?, ?)",
        link.productGuid, link.guid, viewer.userKey, viewer.profileGuid, now);
}

std::optional<BrandRecord> SqliteStore::FindBrand(const std::string& guid)
{
    auto db = _pool.Acquire();
    // Shares the list reader, so an unknown guid shows up as an empty list and becomes nullopt.
    auto brands = ReadBrands(db->Query("SELECT guid, name, icon_picture FROM brands WHERE guid = ?", guid));
    if (brands.empty())
        return std::nullopt;
    return brands.front();
}

std::vector<BrandRecord> SqliteStore::Brands(PageRequest page)
{
    auto db = _pool.Acquire();
    // Names may repeat, so the guid completes the order. LIMIT and OFFSET need a fixed order, or a
    // row could turn up on two pages and another on none.
    return ReadBrands(
        db->Query("SELECT guid, name, icon_picture FROM brands ORDER BY name, guid LIMIT ? OFFSET ?",
            page.pageSize, Offset(page)));
}

std::vector<BrandRecord> SqliteStore::BrandsOfMedia(const std::string& mediaGuid, PageRequest page)
{
    auto db = _pool.Acquire();
    // IN lists each brand once, however many of its products appear in the timeline and however
    // often. A join with the timeline in the outer query would repeat the brand for each match and
    // spoil the page size.
    return ReadBrands(
        db->Query("SELECT b.guid, b.name, b.icon_picture FROM brands b WHERE b.guid IN "
                  "(SELECT p.brand_guid FROM products p JOIN timeline t ON t.product_guid = p.guid "
                  "WHERE t.media_guid = ?1) ORDER BY b.name, b.guid LIMIT ?2 OFFSET ?3",
            mediaGuid, page.pageSize, Offset(page)));
}

std::optional<RetailerRecord> SqliteStore::FindRetailer(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT guid, name, image_picture FROM retailers WHERE guid = ?", guid);
    if (!cursor.Next())
        return std::nullopt;
    return RetailerRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2) };
}

std::vector<RetailerRecord> SqliteStore::Retailers(PageRequest page)
{
    auto db = _pool.Acquire();
    auto cursor
        = db->Query("SELECT guid, name, image_picture FROM retailers ORDER BY name, guid LIMIT ? OFFSET ?",
            page.pageSize, Offset(page));
    std::vector<RetailerRecord> retailers;
    while (cursor.Next())
        retailers.push_back(RetailerRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2) });
    return retailers;
}

bool SqliteStore::IsFavourite(const std::string& profileGuid, const std::string& productGuid)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query(
        "SELECT 1 FROM favourites WHERE profile_guid = ? AND product_guid = ?", profileGuid, productGuid);
    // The row's content does not matter, so the query selects a constant and the first step
    // already gives the answer.
    return cursor.Next();
}

// Both directions can be repeated without error. Adding a product again keeps the first row and
// its time, so it does not move up in Favourites; removing one that is not there deletes nothing.
void SqliteStore::SetFavourite(
    const std::string& profileGuid, const std::string& productGuid, bool favourite, std::int64_t now)
{
    auto db = _pool.Acquire();
    if (favourite)
        db->Execute("INSERT INTO favourites (profile_guid, product_guid, time) VALUES (?, ?, ?) "
                    "ON CONFLICT(profile_guid, product_guid) DO NOTHING",
            profileGuid, productGuid, now);
    else
        db->Execute(
            "DELETE FROM favourites WHERE profile_guid = ? AND product_guid = ?", profileGuid, productGuid);
}

std::vector<ProductRecord> SqliteStore::Favourites(const std::string& profileGuid, PageRequest page)
{
    auto db = _pool.Acquire();
    // The newest favourite comes first. When two have the same time, the higher rowid decides,
    // which fixes the order across pages.
    return ReadProducts(db->Query(std::string("SELECT ") + productColumns
            + " FROM products p JOIN favourites f ON f.product_guid = p.guid WHERE f.profile_guid = ? "
              "ORDER BY f.time DESC, f.rowid DESC LIMIT ? OFFSET ?",
        profileGuid, page.pageSize, Offset(page)));
}

// Returns false when the email is already taken. The address is compared through LowerAscii, so
// spellings that fold to the same email_key count as one account, while the email column keeps the
// spelling as entered. Only a conflict on email_key is absorbed; any other constraint failure
// throws StoreError.
bool SqliteStore::InsertProfile(const ProfileRecord& p)
{
    auto db = _pool.Acquire();
    db->Execute(
        "INSERT INTO profiles (guid, email, email_key, password_hash, name, surname, birthday, gender, "
        "country_code, allow_comms, creation_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT(email_key) DO NOTHING",
        p.guid, p.email, LowerAscii(p.email), p.passwordHash, p.name, p.surname, p.birthday, p.gender,
        p.countryCode, p.allowComms, p.creationTime);
    // Changes reports on the latest write of this connection, so it must be read from the same db
    // and before another write. It is 0 when DO NOTHING applied and 1 when the row went in.
    return db->Changes() > 0;
}

std::optional<ProfileRecord> SqliteStore::FindProfile(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query(std::string("SELECT ") + profileColumns + " FROM profiles WHERE guid = ?", guid);
    if (!cursor.Next())
        return std::nullopt;
    return ReadProfile(cursor);
}

std::optional<ProfileRecord> SqliteStore::FindProfileByEmail(const std::string& email)
{
    auto db = _pool.Acquire();
    // Folds the address with the same function as InsertProfile; the two must change together, or
    // existing accounts would no longer be found.
    auto cursor = db->Query(
        std::string("SELECT ") + profileColumns + " FROM profiles WHERE email_key = ?", LowerAscii(email));
    if (!cursor.Next())
        return std::nullopt;
    return ReadProfile(cursor);
}

// Writes only the personal details. Email, password hash and creation time in the record are
// ignored; the hash has its own method, SetPasswordHash. An unknown guid changes nothing and is
// not reported.
void SqliteStore::UpdateProfile(const ProfileRecord& p)
{
    auto db = _pool.Acquire();
    db->Execute("UPDATE profiles SET name = ?, surname = ?, birthday = ?, gender = ?, country_code = ?, "
                "allow_comms = ? WHERE guid = ?",
        p.name, p.surname, p.birthday, p.gender, p.countryCode, p.allowComms, p.guid);
}

void SqliteStore::SetPasswordHash(const std::string& profileGuid, const std::string& passwordHash)
{
    auto db = _pool.Acquire();
    db->Execute("UPDATE profiles SET password_hash = ? WHERE guid = ?", passwordHash, profileGuid);
}

// Removes the account but keeps its sessions and views, with the profile reference set to NULL.
// The view rows therefore still count in the rankings. Favourites and password resets have no
// meaning without the profile and are deleted.
void SqliteStore::DeleteProfile(const std::string& profileGuid)
{
    auto db = _pool.Acquire();
    // Either all six statements take effect or none: if one throws, the destructor rolls back and
    // the profile stays whole.
    Transaction transaction(*db);
    db->Execute("UPDATE sessions SET profile_guid = NULL WHERE profile_guid = ?", profileGuid);
    db->Execute("UPDATE media_views SET profile_guid = NULL WHERE profile_guid = ?", profileGuid);
    db->Execute("UPDATE product_views SET profile_guid = NULL WHERE profile_guid = ?", profileGuid);
    db->Execute("DELETE FROM favourites WHERE profile_guid = ?", profileGuid);
    db->Execute("DELETE FROM password_resets WHERE profile_guid = ?", profileGuid);
    // The profile row goes last, after the rows that name it have been cleared, because foreign
    // keys are enforced on these connections.
    db->Execute("DELETE FROM profiles WHERE guid = ?", profileGuid);
    transaction.Commit();
}

void SqliteStore::InsertPasswordReset(
    const std::string& tokenHash, const std::string& profileGuid, std::int64_t expiresAt)
{
    auto db = _pool.Acquire();
    // Does not set the used column, so a new row depends on the column's default;
    // ConsumePasswordReset accepts only rows where it is 0.
    db->Execute("INSERT INTO password_resets (token_hash, profile_guid, expires_at) VALUES (?, ?, ?)",
        tokenHash, profileGuid, expiresAt);
}

// Returns the profile for a reset token and marks the token as used, so that it works once.
// Unknown, used and expired tokens all give nullopt, and the caller cannot tell which it was. The
// expiry is exclusive: with expires_at 1000, a call at 999 succeeds and a call at 1000 fails.
std::optional<std::string> SqliteStore::ConsumePasswordReset(const std::string& tokenHash, std::int64_t now)
{
    auto db = _pool.Acquire();
    // The write lock is taken before the SELECT. Of two simultaneous calls with one token, the
    // second waits for the first to commit and then finds used = 1. With the check outside the
    // transaction, both could pass.
    Transaction transaction(*db);
    std::optional<std::string> profile;
    {
        // The enclosing block ends the cursor, so the SELECT is reset before the update and the
        // commit.
        auto cursor = db->Query(
            "SELECT profile_guid FROM password_resets WHERE token_hash = ? AND used = 0 AND expires_at > ?",
            tokenHash, now);
        if (cursor.Next())
            profile = cursor.Text(0);
    }
    if (profile)
        db->Execute("UPDATE password_resets SET used = 1 WHERE token_hash = ?", tokenHash);
    // Also reached when no token matched; the commit then just ends the empty transaction and
    // releases the lock.
    transaction.Commit();
    return profile;
}

std::optional<std::string> SqliteStore::Text(int id, const std::string& locale)
{
    auto db = _pool.Acquire();
    // The locale must match exactly. There is no fallback to another language here, so the caller
    // has to deal with nullopt.
    auto cursor = db->Query("SELECT text FROM texts WHERE id = ? AND locale = ?", id, locale);
    if (!cursor.Next())
        return std::nullopt;
    return cursor.Text(0);
}

std::vector<std::string> SqliteStore::Phrases(const std::string& locale)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT text FROM phrases WHERE locale = ? ORDER BY id", locale);
    std::vector<std::string> phrases;
    while (cursor.Next())
        phrases.push_back(cursor.Text(0));
    return phrases;
}

std::vector<CountryRecord> SqliteStore::Countries(const std::string& locale, PageRequest page)
{
    auto db = _pool.Acquire();
    // Sorted by the folded name, as computed by ImportReferenceData, while the name returned is
    // the original. The code settles equal names.
    auto cursor = db->Query("SELECT code, name FROM countries WHERE locale = ? ORDER BY name_folded, code "
                            "LIMIT ? OFFSET ?",
        locale, page.pageSize, Offset(page));
    std::vector<CountryRecord> countries;
    while (cursor.Next())
        countries.push_back(CountryRecord { static_cast<int>(cursor.Int(0)), cursor.Text(1) });
    return countries;
}

// Replaces rows that conflict with an imported one and leaves the others alone, so entries missing
// from data are not removed. The single transaction means readers see the old state or the
// complete new one, and a failure part way leaves nothing behind.
void SqliteStore::ImportReferenceData(const ReferenceData& data)
{
    auto db = _pool.Acquire();
    Transaction transaction(*db);
    for (const auto& t : data.texts)
        db->Execute(
            "INSERT OR REPLACE INTO texts (id, locale, text) VALUES (?, ?, ?)", t.id, t.locale, t.text);
    for (const auto& t : data.phrases)
        db->Execute(
            "INSERT OR REPLACE INTO phrases (id, locale, text) VALUES (?, ?, ?)", t.id, t.locale, t.text);
    // For countries the id of the text entry serves as the country code. The folded name is stored
    // with the row so that Countries can sort in SQL.
    for (const auto& t : data.countries)
        db->Execute("INSERT OR REPLACE INTO countries (code, locale, name, name_folded) VALUES (?, ?, ?, ?)",
            t.id, t.locale, t.text, FoldForSearch(t.text));
    transaction.Commit();
}

std::optional<PictureRecord> SqliteStore::FindPicture(const std::string& id)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT id, file_name, recipe FROM pictures WHERE id = ?", id);
    if (!cursor.Next())
        return std::nullopt;
    return PictureRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2) };
}

std::optional<SoundtrackRecord> SqliteStore::FindSoundtrack(const std::string& mediaGuid)
{
    auto db = _pool.Acquire();
    auto cursor
        = db->Query("SELECT media_guid, seed, seconds FROM soundtracks WHERE media_guid = ?", mediaGuid);
    if (!cursor.Next())
        return std::nullopt;
    // The seed is stored as a signed 64-bit integer, and this cast restores it. A seed of
    // 18446744073709551615 is stored as -1 and comes back unchanged.
    return SoundtrackRecord { cursor.Text(0), static_cast<std::uint64_t>(cursor.Int(1)), cursor.Real(2) };
}

std::vector<SoundtrackRecord> SqliteStore::Soundtracks()
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT media_guid, seed, seconds FROM soundtracks ORDER BY media_guid");
    std::vector<SoundtrackRecord> soundtracks;
    while (cursor.Next())
        soundtracks.push_back(
            SoundtrackRecord { cursor.Text(0), static_cast<std::uint64_t>(cursor.Int(1)), cursor.Real(2) });
    return soundtracks;
}

// Loads the whole catalogue in one transaction, so a failure in any table undoes the rest. The
// order of the tables matters because foreign keys are enforced: brands go in before products, and
// media and products before the timeline that names both.
void SqliteStore::ImportCatalogue(const Catalogue& c)
{
    auto db = _pool.Acquire();
    Transaction transaction(*db);
    for (const auto& p : c.pictures)
        db->Execute("INSERT OR REPLACE INTO pictures (id, file_name, recipe) VALUES (?, ?, ?)", p.id,
            p.fileName, p.recipe);
    for (const auto& b : c.brands)
        db->Execute("INSERT OR REPLACE INTO brands (guid, name, icon_picture) VALUES (?, ?, ?)", b.guid,
            b.name, b.iconPicture);
    for (const auto& r : c.retailers)
        db->Execute("INSERT OR REPLACE INTO retailers (guid, name, image_picture) VALUES (?, ?, ?)", r.guid,
            r.name, r.imagePicture);
    // Series first: episodes refer to them.
    for (const bool seriesPass : { true, false }) {
        for (const auto& m : c.media) {
            // The first pass takes only series and the second everything else, so each media entry
            // is written exactly once, in whatever order the catalogue lists them.
            if ((m.type == MediaType::Series) != seriesPass)
                continue;
            // A foreign key ignores NULL, but an empty string would count as a reference to a
            // series with an empty guid.
            const std::optional<std::string> series
                = m.seriesGuid.empty() ? std::nullopt : std::optional<std::string>(m.seriesGuid);
            // title_folded is derived here and is what SearchMediaTitles looks at, so a change to
            // FoldForSearch reaches stored titles only when they are imported again.
            db->Execute(
                "INSERT OR REPLACE INTO media (guid, media_type, title, title_folded, description, "
                "cast_text, "
                "director, duration, production_year, register_time, icon_picture, bg_picture, series_guid, "
                "season_number, chapter_number, number_of_seasons) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                m.guid, static_cast<int>(m.type), m.title, FoldForSearch(m.title), m.description, m.cast,
                m.director, m.duration, m.productionYear, m.registerTime, m.iconPicture, m.backgroundPicture,
                series, m.seasonNumber, m.chapterNumber, m.numberOfSeasons);
        }
    }
    for (const auto& p : c.products)
        db->Execute("INSERT OR REPLACE INTO products (guid, name, description, brand_guid, icon_picture, "
                    "outstanding) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
            p.guid, p.name, p.description, p.brandGuid, p.iconPicture, p.outstanding);
    // One counter runs over all links rather than per product. Links for A, B and A get positions
    // 0, 1 and 2; A then has 0 and 2, which still sorts correctly in PurchaseLinks.
    int position = 0;
    for (const auto& l : c.purchaseLinks)
        db->Execute(
            "INSERT OR REPLACE INTO purchase_links (guid, product_guid, retailer_guid, price, currency, url, "
            "position) VALUES (?, ?, ?, ?, ?, ?, ?)",
            l.guid, l.productGuid, l.retailerGuid, l.price, l.currency, l.url, position++);
    for (const auto& t : c.timeline)
        db->Execute("INSERT INTO timeline (media_guid, product_guid, time, similarity, outstanding) "
                    "VALUES (?, ?, ?, ?, ?)",
            t.mediaGuid, t.productGuid, t.time, t.similarity, t.outstanding);
    // SQLite integers are signed, so the unsigned seed is cast here and cast back when it is read.
    for (const auto& s : c.soundtracks)
        db->Execute("INSERT OR REPLACE INTO soundtracks (media_guid, seed, seconds) VALUES (?, ?, ?)",
            s.mediaGuid, static_cast<std::int64_t>(s.seed), s.seconds);
    transaction.Commit();
}

std::optional<std::string> SqliteStore::Setting(const std::string& key)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT value FROM settings WHERE key = ?", key);
    if (!cursor.Next())
        return std::nullopt;
    return cursor.Text(0);
}

void SqliteStore::PutSetting(const std::string& key, const std::string& value)
{
    auto db = _pool.Acquire();
    // Writing an existing key overwrites its value, so callers need not check for it first.
    db->Execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", key, value);
}

} // namespace service
