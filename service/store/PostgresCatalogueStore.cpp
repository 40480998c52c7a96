/*
 * Keeps the catalogue in PostgreSQL. Each method leases a connection for its own length, runs its
 * queries with numbered parameters and copies the rows into records through the Read helpers,
 * which take columns by position, so a SELECT list and its helper must change together. Cursors
 * are declared after the lease and so are destroyed before the connection goes back to the pool.
 * ImportCatalogue writes everything in one transaction, referenced rows first; ExportCatalogue
 * reads everything from one snapshot, in orders that a later import preserves where they matter.
 */
#include "service/store/PostgresStore.h"

#include "service/store/SqliteRows.h"
#include "service/store/TextFolding.h"

namespace service {

// Text is ordered by its bytes, as SQLite orders it, whatever the server's locale.

namespace {

// Three queries share this and must list the same six columns in this order. The link's position
// is not read: it survives only as the order of the rows.
PurchaseLinkRecord ReadLink(const PgCursor& cursor)
{
    return PurchaseLinkRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2), cursor.Real(3),
        cursor.Text(4), cursor.Text(5) };
}

// Takes the cursor over and runs it to its end. No rows give an empty vector, which FindBrand
// turns into nullopt.
std::vector<BrandRecord> ReadBrands(PgCursor cursor)
{
    std::vector<BrandRecord> brands;
    while (cursor.Next())
        brands.push_back(BrandRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2) });
    return brands;
}

// The row id is not part of the record; the queries use it just to order entries that share a
// time.
std::vector<TimelineRecord> ReadTimeline(PgCursor cursor)
{
    std::vector<TimelineRecord> entries;
    while (cursor.Next())
        entries.push_back(TimelineRecord { cursor.Text(0), cursor.Text(1), cursor.Real(2),
            static_cast<int>(cursor.Int(3)), static_cast<int>(cursor.Int(4)) });
    return entries;
}

std::vector<RetailerRecord> ReadRetailers(PgCursor cursor)
{
    std::vector<RetailerRecord> retailers;
    while (cursor.Next())
        retailers.push_back(RetailerRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2) });
    return retailers;
}

// ReadMedia reads these as columns 0 to 14, so a new column goes at the end or shifts the indexes
// there. title_folded is left out because an import computes it again from the title.
constexpr const char* mediaColumns
    = "guid, media_type, title, description, cast_text, director, duration, production_year, register_time, "
      "icon_picture, bg_picture, series_guid, season_number, chapter_number, number_of_seasons";

// SQLite's CAST reads the leading digits and 0 when there are none; PostgreSQL's would fail.
constexpr const char* chapterAsNumber
    = "COALESCE(NULLIF(substring(chapter_number FROM '^[0-9]{1,18}'), '')::bigint, 0)";

MediaRecord ReadMedia(const PgCursor& cursor)
{
    MediaRecord media;
    media.guid = cursor.Text(0);
    // A code that matches no media type is read as a film, so one odd row does not make a whole
    // listing fail.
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
    media.seriesGuid = cursor.Text(11);
    media.seasonNumber = static_cast<int>(cursor.Int(12));
    media.chapterNumber = cursor.Text(13);
    media.numberOfSeasons = static_cast<int>(cursor.Int(14));
    return media;
}

SoundtrackRecord ReadSoundtrack(const PgCursor& cursor)
{
    // The column is a signed integer, so the upper half of the unsigned range is stored as
    // negative numbers. The casts here and in ImportCatalogue undo each other: 2^64 - 1 is stored
    // as -1 and comes back unchanged.
    return SoundtrackRecord { cursor.Text(0), static_cast<std::uint64_t>(cursor.Int(1)), cursor.Real(2) };
}

} // namespace

std::optional<MediaRecord> PgCatalogueStore::FindMedia(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query(std::string("SELECT ") + mediaColumns + " FROM media WHERE guid = $1", guid);
    if (!cursor.Next())
        return std::nullopt;
    return ReadMedia(cursor);
}

std::vector<MediaRef> PgCatalogueStore::RecentlyAddedMedia(
    std::int64_t since, std::optional<MediaType> type, PageRequest page)
{
    auto db = _pool.Acquire();
    // With a NULL type the first half of the condition holds for every row and the filter drops
    // out. The cast is needed because IS NULL alone gives the server no type for the parameter.
    // Ordering by guid after the time settles ties, so that consecutive pages neither repeat nor
    // skip media registered at the same moment.
    return ReadMediaRefs(db->Query("SELECT guid, media_type FROM media WHERE register_time >= $1 "
                                   "AND ($2::bigint IS NULL OR media_type = $2::bigint) "
                                   "ORDER BY register_time DESC, guid COLLATE \"C\" LIMIT $3 OFFSET $4",
        since, OptionalTypeCode(type), page.pageSize, RowOffset(page)));
}

std::vector<MediaRef> PgCatalogueStore::SearchMediaTitles(const std::string& foldedKeywords, PageRequest page)
{
    // LIKE would take % and _ in the keywords as wildcards, so they are escaped, and so is the
    // escape character itself: 50%_a becomes 50\%\_a and matches only that text.
    std::string pattern;
    for (const char c : foldedKeywords) {
        if (c == '%' || c == '_' || c == '\\')
            pattern.push_back('\\');
        pattern.push_back(c);
    }
    auto db = _pool.Acquire();
    // Titles that begin with the keywords come first: for "war", "war horse" is ranked 0 and "star
    // wars" 1. The prefix test compares plain text, so it takes the unescaped keywords, while LIKE
    // takes the pattern. Empty keywords match every title with the same rank, leaving them in
    // title order.
    return ReadMediaRefs(
        db->Query("SELECT guid, media_type FROM media "
                  "WHERE title_folded LIKE '%' || $1::text || '%' ESCAPE '\\' "
                  "ORDER BY CASE WHEN left(title_folded, length($2::text)) = $2::text THEN 0 "
                  "ELSE 1 END, title_folded COLLATE \"C\", guid COLLATE \"C\" LIMIT $3 OFFSET $4",
            pattern, foldedKeywords, page.pageSize, RowOffset(page)));
}

std::vector<MediaRef> PgCatalogueStore::EpisodesOfSeason(const std::string& seriesGuid, int season)
{
    auto db = _pool.Acquire();
    // Chapters sort by their leading number and then by their text, so "2" comes before "10", and
    // "10" before "10b"; one without leading digits counts as 0 and comes first. The number is cut
    // at 18 digits because a longer one could overflow bigint and fail the query.
    return ReadMediaRefs(
        db->Query(std::string("SELECT guid, media_type FROM media WHERE series_guid = $1 AND "
                              "season_number = $2 ORDER BY ")
                + chapterAsNumber + ", chapter_number COLLATE \"C\", guid COLLATE \"C\"",
            seriesGuid, season));
}

std::optional<ProductRecord> PgCatalogueStore::FindProduct(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto cursor
        = db->Query(std::string("SELECT ") + productColumns + " FROM products p WHERE p.guid = $1", guid);
    if (!cursor.Next())
        return std::nullopt;
    return ReadProduct(cursor);
}

std::vector<TimelineRecord> PgCatalogueStore::Timeline(
    const std::string& mediaGuid, bool justOutstanding, PageRequest page)
{
    auto db = _pool.Acquire();
    // With justOutstanding false the parameter is 0 and the condition lets every entry through;
    // otherwise entries flagged 0 are left out. The filter runs before LIMIT and OFFSET, so pages
    // count only the entries that pass it. The id fixes the order of entries at the same time.
    auto cursor = db->Query("SELECT media_guid, product_guid, time, similarity, outstanding FROM timeline "
                            "WHERE media_guid = $1 AND ($2::bigint = 0 OR outstanding <> 0) "
                            "ORDER BY time, id LIMIT $3 OFFSET $4",
        mediaGuid, justOutstanding, page.pageSize, RowOffset(page));
    return ReadTimeline(std::move(cursor));
}

std::vector<PurchaseLinkRecord> PgCatalogueStore::PurchaseLinks(const std::string& productGuid)
{
    auto db = _pool.Acquire();
    // The position carries the order the links had when imported; guid decides between links with
    // equal positions, which separate imports can produce.
    auto cursor
        = db->Query("SELECT guid, product_guid, retailer_guid, price, currency, url FROM purchase_links "
                    "WHERE product_guid = $1 ORDER BY position, guid COLLATE \"C\"",
            productGuid);
    std::vector<PurchaseLinkRecord> links;
    while (cursor.Next())
        links.push_back(ReadLink(cursor));
    return links;
}

std::optional<PurchaseLinkRecord> PgCatalogueStore::FindPurchaseLink(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query(
        "SELECT guid, product_guid, retailer_guid, price, currency, url FROM purchase_links WHERE guid = $1",
        guid);
    if (!cursor.Next())
        return std::nullopt;
    return ReadLink(cursor);
}

std::optional<BrandRecord> PgCatalogueStore::FindBrand(const std::string& guid)
{
    auto db = _pool.Acquire();
    // guid is the primary key, so there is one row at most and the front is the whole answer.
    auto brands = ReadBrands(db->Query("SELECT guid, name, icon_picture FROM brands WHERE guid = $1", guid));
    if (brands.empty())
        return std::nullopt;
    return brands.front();
}

std::vector<BrandRecord> PgCatalogueStore::Brands(PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadBrands(db->Query("SELECT guid, name, icon_picture FROM brands "
                                "ORDER BY name COLLATE \"C\", guid COLLATE \"C\" LIMIT $1 OFFSET $2",
        page.pageSize, RowOffset(page)));
}

std::vector<BrandRecord> PgCatalogueStore::BrandsOfMedia(const std::string& mediaGuid, PageRequest page)
{
    auto db = _pool.Acquire();
    // The brands are picked with IN rather than a join, so a brand with three products in the
    // media, or one product shown three times, is listed once and takes one place in the page.
    // Timeline entries may name a product that is not in the table; the inner join drops them.
    return ReadBrands(
        db->Query("SELECT b.guid, b.name, b.icon_picture FROM brands b WHERE b.guid IN "
                  "(SELECT p.brand_guid FROM products p JOIN timeline t ON t.product_guid = p.guid "
                  "WHERE t.media_guid = $1) ORDER BY b.name COLLATE \"C\", b.guid COLLATE \"C\" "
                  "LIMIT $2 OFFSET $3",
            mediaGuid, page.pageSize, RowOffset(page)));
}

std::optional<RetailerRecord> PgCatalogueStore::FindRetailer(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto retailers
        = ReadRetailers(db->Query("SELECT guid, name, image_picture FROM retailers WHERE guid = $1", guid));
    if (retailers.empty())
        return std::nullopt;
    return retailers.front();
}

std::vector<RetailerRecord> PgCatalogueStore::Retailers(PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadRetailers(db->Query("SELECT guid, name, image_picture FROM retailers "
                                   "ORDER BY name COLLATE \"C\", guid COLLATE \"C\" LIMIT $1 OFFSET $2",
        page.pageSize, RowOffset(page)));
}

std::optional<PictureRecord> PgCatalogueStore::FindPicture(const std::string& id)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT id, file_name, recipe FROM pictures WHERE id = $1", id);
    if (!cursor.Next())
        return std::nullopt;
    return PictureRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2) };
}

std::optional<SoundtrackRecord> PgCatalogueStore::FindSoundtrack(const std::string& mediaGuid)
{
    auto db = _pool.Acquire();
    auto cursor
        = db->Query("SELECT media_guid, seed, seconds FROM soundtracks WHERE media_guid = $1", mediaGuid);
    if (!cursor.Next())
        return std::nullopt;
    return ReadSoundtrack(cursor);
}

std::vector<SoundtrackRecord> PgCatalogueStore::Soundtracks()
{
    auto db = _pool.Acquire();
    auto cursor
        = db->Query("SELECT media_guid, seed, seconds FROM soundtracks ORDER BY media_guid COLLATE \"C\"");
    std::vector<SoundtrackRecord> soundtracks;
    while (cursor.Next())
        soundtracks.push_back(ReadSoundtrack(cursor));
    return soundtracks;
}

// Rows are updated in place on a conflict rather than deleted and inserted again, because others
// refer to them: a favourite, for example, refers to its product. The statements all use the one
// leased connection, which is what puts them inside the transaction.
void PgCatalogueStore::ImportCatalogue(const Catalogue& c)
{
    auto db = _pool.Acquire();
    PgTransaction transaction(*db);
    for (const auto& p : c.pictures)
        db->Execute(
            "INSERT INTO pictures (id, file_name, recipe) VALUES ($1, $2, $3) ON CONFLICT (id) DO UPDATE "
            "SET file_name = EXCLUDED.file_name, recipe = EXCLUDED.recipe",
            p.id, p.fileName, p.recipe);
    // Brands must exist before the products that refer to them, and retailers before the purchase
    // links.
    for (const auto& b : c.brands)
        db->Execute(
            "INSERT INTO brands (guid, name, icon_picture) VALUES ($1, $2, $3) ON CONFLICT (guid) DO UPDATE "
            "SET name = EXCLUDED.name, icon_picture = EXCLUDED.icon_picture",
            b.guid, b.name, b.iconPicture);
    for (const auto& r : c.retailers)
        db->Execute(
            "INSERT INTO retailers (guid, name, image_picture) VALUES ($1, $2, $3) ON CONFLICT (guid) DO "
            "UPDATE SET name = EXCLUDED.name, image_picture = EXCLUDED.image_picture",
            r.guid, r.name, r.imagePicture);
    // Series first: episodes refer to them.
    for (const bool seriesPass : { true, false }) {
        for (const auto& m : c.media) {
            // The first pass takes only series and the second everything else, so the catalogue
            // may list an episode ahead of its series without breaking the reference.
            if ((m.type == MediaType::Series) != seriesPass)
                continue;
            // No series has to be stored as NULL. An empty string would be checked as a reference
            // to a media with an empty guid, and the insert would fail.
            const std::optional<std::string> series
                = m.seriesGuid.empty() ? std::nullopt : std::optional<std::string>(m.seriesGuid);
            // The folded title is written beside the title on both insert and update, since
            // SearchMediaTitles looks only at the folded one; left stale, a renamed media would
            // still be found under its old name.
            db->Execute(
                "INSERT INTO media (guid, media_type, title, title_folded, description, cast_text, "
                "director, duration, production_year, register_time, icon_picture, bg_picture, series_guid, "
                "season_number, chapter_number, number_of_seasons) "
                "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16) "
                "ON CONFLICT (guid) DO UPDATE SET media_type = EXCLUDED.media_type, title = EXCLUDED.title, "
                "title_folded = EXCLUDED.title_folded, description = EXCLUDED.description, "
                "cast_text = EXCLUDED.cast_text, director = EXCLUDED.director, duration = EXCLUDED.duration, "
                "production_year = EXCLUDED.production_year, register_time = EXCLUDED.register_time, "
                "icon_picture = EXCLUDED.icon_picture, bg_picture = EXCLUDED.bg_picture, "
                "series_guid = EXCLUDED.series_guid, season_number = EXCLUDED.season_number, "
                "chapter_number = EXCLUDED.chapter_number, number_of_seasons = EXCLUDED.number_of_seasons",
                m.guid, static_cast<int>(m.type), m.title, FoldForSearch(m.title), m.description, m.cast,
                m.director, m.duration, m.productionYear, m.registerTime, m.iconPicture, m.backgroundPicture,
                series, m.seasonNumber, m.chapterNumber, m.numberOfSeasons);
        }
    }
    // Timeline rows have no key of their own to conflict on, so the old ones are removed first;
    // otherwise a second import would double them. A media given without entries ends up with an
    // empty timeline.
    for (const auto& m : c.media)
        db->Execute("DELETE FROM timeline WHERE media_guid = $1", m.guid);
    // Clears links the new catalogue no longer has. Products not given keep theirs.
    for (const auto& p : c.products)
        db->Execute("DELETE FROM purchase_links WHERE product_guid = $1", p.guid);
    for (const auto& p : c.products)
        db->Execute("INSERT INTO products (guid, name, description, brand_guid, icon_picture, outstanding) "
                    "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (guid) DO UPDATE SET name = EXCLUDED.name, "
                    "description = EXCLUDED.description, brand_guid = EXCLUDED.brand_guid, "
                    "icon_picture = EXCLUDED.icon_picture, outstanding = EXCLUDED.outstanding",
            p.guid, p.name, p.description, p.brandGuid, p.iconPicture, p.outstanding);
    // One counter runs across all links of the import, so a product's positions may have gaps,
    // such as 3 and 7. Only their order matters to the queries.
    int position = 0;
    // Conflicts remain possible after the deletion above: a link's guid may still belong to a
    // product that this import does not give. The link then moves to the product named here.
    for (const auto& l : c.purchaseLinks)
        db->Execute(
            "INSERT INTO purchase_links (guid, product_guid, retailer_guid, price, currency, url, position) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (guid) DO UPDATE SET "
            "product_guid = EXCLUDED.product_guid, retailer_guid = EXCLUDED.retailer_guid, "
            "price = EXCLUDED.price, currency = EXCLUDED.currency, url = EXCLUDED.url, "
            "position = EXCLUDED.position",
            l.guid, l.productGuid, l.retailerGuid, l.price, l.currency, l.url, position++);
    for (const auto& t : c.timeline)
        db->Execute("INSERT INTO timeline (media_guid, product_guid, time, similarity, outstanding) "
                    "VALUES ($1, $2, $3, $4, $5)",
            t.mediaGuid, t.productGuid, t.time, t.similarity, t.outstanding);
    for (const auto& s : c.soundtracks)
        db->Execute("INSERT INTO soundtracks (media_guid, seed, seconds) VALUES ($1, $2, $3) ON CONFLICT "
                    "(media_guid) "
                    "DO UPDATE SET seed = EXCLUDED.seed, seconds = EXCLUDED.seconds",
            s.mediaGuid, static_cast<std::int64_t>(s.seed), s.seconds);
    // Reached only when every statement has succeeded, so an exception on the way leaves the
    // import uncommitted.
    transaction.Commit();
}

std::size_t PgCatalogueStore::CountMedia()
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT COUNT(*) FROM media");
    // COUNT without grouping returns exactly one row, 0 for an empty table, so the result of
    // Next() needs no test.
    cursor.Next();
    return static_cast<std::size_t>(cursor.Int(0));
}

Catalogue PgCatalogueStore::ExportCatalogue()
{
    auto db = _pool.Acquire();
    // One snapshot for every query, so an import running meanwhile is seen whole or not at all.
    db->ExecuteScript("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    // The transaction is opened by the script above because it needs its own isolation level;
    // Begun tells this object that it is already under way.
    PgTransaction snapshot(*db, PgTransaction::Begun);
    Catalogue c;
    auto pictures = db->Query("SELECT id, file_name, recipe FROM pictures ORDER BY id COLLATE \"C\"");
    while (pictures.Next())
        c.pictures.push_back(PictureRecord { pictures.Text(0), pictures.Text(1), pictures.Text(2) });
    c.brands
        = ReadBrands(db->Query("SELECT guid, name, icon_picture FROM brands ORDER BY guid COLLATE \"C\""));
    c.retailers = ReadRetailers(
        db->Query("SELECT guid, name, image_picture FROM retailers ORDER BY guid COLLATE \"C\""));
    // Sorted by season, then chapter, with guid only breaking ties. A series may thus follow its
    // episodes, which ImportCatalogue allows for by taking series in a pass of their own.
    auto media = db->Query(std::string("SELECT ") + mediaColumns + " FROM media ORDER BY season_number, "
        + chapterAsNumber + ", chapter_number COLLATE \"C\", guid COLLATE \"C\"");
    while (media.Next())
        c.media.push_back(ReadMedia(media));
    c.products = ReadProducts(db->Query(
        std::string("SELECT ") + productColumns + " FROM products p ORDER BY p.guid COLLATE \"C\""));
    // Grouped by product and in position order within each, so importing the result numbers the
    // links afresh but keeps each product's order: positions 3 and 7 may become 0 and 1.
    auto links
        = db->Query("SELECT guid, product_guid, retailer_guid, price, currency, url FROM purchase_links "
                    "ORDER BY product_guid COLLATE \"C\", position, guid COLLATE \"C\"");
    while (links.Next())
        c.purchaseLinks.push_back(ReadLink(links));
    // Entries at the same time keep the order of their ids, which makes repeated exports of
    // unchanged data agree.
    c.timeline = ReadTimeline(db->Query("SELECT media_guid, product_guid, time, similarity, outstanding FROM "
                                        "timeline ORDER BY media_guid COLLATE \"C\", time, id"));
    auto soundtracks
        = db->Query("SELECT media_guid, seed, seconds FROM soundtracks ORDER BY media_guid COLLATE \"C\"");
    while (soundtracks.Next())
        c.soundtracks.push_back(ReadSoundtrack(soundtracks));
    // Nothing was written; this ends the snapshot before the connection returns to the pool.
    snapshot.Commit();
    return c;
}

} // namespace service
