/*
 * Reads and writes the media, product, brand, retailer, timeline, purchase link, picture and
 * soundtrack tables of a SQLite database. Queries borrow a connection from the pool, run SQL with
 * bound values and turn the resulting columns into records by position, so select lists and row
 * readers have to change together. The import writes a whole catalogue in one transaction, and the
 * export reads one back under a single snapshot, in an order the import can take again. Lookups by
 * key return an empty optional when no row matches, while list queries return an empty vector.
 */
#include "service/store/SqliteCatalogueStore.h"

#include "service/store/SqliteRows.h"
#include "service/store/TextFolding.h"

namespace service {

namespace {

// Expects guid, product_guid, retailer_guid, price, currency, url in that order; PurchaseLinks,
// FindPurchaseLink and ExportCatalogue spell out the same list. The cursor must already stand on a
// row.
PurchaseLinkRecord ReadLink(const Cursor& cursor)
{
    return PurchaseLinkRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2), cursor.Real(3),
        cursor.Text(4), cursor.Text(5) };
}

// The order here fixes the column numbers used in ReadMedia: guid is 0 and number_of_seasons is
// 14. Add new columns at the end, or renumber the reader.
constexpr const char* mediaColumns
    = "guid, media_type, title, description, cast_text, director, duration, production_year, register_time, "
      "icon_picture, bg_picture, series_guid, season_number, chapter_number, number_of_seasons";

MediaRecord ReadMedia(const Cursor& cursor)
{
    MediaRecord media;
    media.guid = cursor.Text(0);
    // A type code that MediaTypeFromCode does not recognise is read as a film instead of failing
    // the whole query.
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
    // A NULL series_guid comes back as an empty string, which mirrors ImportCatalogue storing an
    // empty guid as NULL.
    media.seriesGuid = cursor.Text(11);
    media.seasonNumber = static_cast<int>(cursor.Int(12));
    media.chapterNumber = cursor.Text(13);
    media.numberOfSeasons = static_cast<int>(cursor.Int(14));
    return media;
}

// Takes the cursor by value and owns it, so the cached statement is reset once the rows are read.
// The cursor must not have been advanced before, or its first row would be lost.
std::vector<RetailerRecord> ReadRetailers(Cursor cursor)
{
    std::vector<RetailerRecord> retailers;
    while (cursor.Next())
        retailers.push_back(RetailerRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2) });
    return retailers;
}

std::vector<SoundtrackRecord> ReadSoundtracks(Cursor cursor)
{
    std::vector<SoundtrackRecord> soundtracks;
    // Seeds are unsigned but SQLite integers are signed 64-bit, so the cast undoes the one in
    // ImportCatalogue: 18446744073709551615 is stored as -1 and reads back unchanged.
    while (cursor.Next())
        soundtracks.push_back(
            SoundtrackRecord { cursor.Text(0), static_cast<std::uint64_t>(cursor.Int(1)), cursor.Real(2) });
    return soundtracks;
}

std::vector<TimelineRecord> ReadTimeline(Cursor cursor)
{
    std::vector<TimelineRecord> entries;
    while (cursor.Next())
        entries.push_back(TimelineRecord { cursor.Text(0), cursor.Text(1), cursor.Real(2),
            static_cast<int>(cursor.Int(3)), static_cast<int>(cursor.Int(4)) });
    return entries;
}

std::vector<BrandRecord> ReadBrands(Cursor cursor)
{
    std::vector<BrandRecord> brands;
    while (cursor.Next())
        brands.push_back(BrandRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2) });
    return brands;
}

} // namespace

std::optional<MediaRecord> SqliteCatalogueStore::FindMedia(const std::string& guid)
{
    // The connection is declared before the cursor, so the cursor is destroyed first and resets
    // its statement while the connection is still held. The other queries here keep the same
    // order.
    auto db = _pool.Acquire();
    auto cursor = db->Query(std::string("SELECT ") + mediaColumns + " FROM media WHERE guid = ?", guid);
    if (!cursor.Next())
        return std::nullopt;
    return ReadMedia(cursor);
}

std::vector<MediaRef> SqliteCatalogueStore::RecentlyAddedMedia(
    std::int64_t since, std::optional<MediaType> type, PageRequest page)
{
    // A missing type binds NULL to ?2, which switches the type test off. The guid breaks ties
    // between equal register times; without it rows could move between pages. With a page size of
    // 20, page 2 skips 40 rows.
    auto db = _pool.Acquire();
    return ReadMediaRefs(db->Query("SELECT guid, media_type FROM media WHERE register_time >= ?1 "
                                   "AND (?2 IS NULL OR media_type = ?2) "
                                   "ORDER BY register_time DESC, guid LIMIT ?3 OFFSET ?4",
        since, OptionalTypeCode(type), page.pageSize, RowOffset(page)));
}

std::vector<MediaRef> SqliteCatalogueStore::SearchMediaTitles(
    const std::string& foldedKeywords, PageRequest page)
{
    // Escapes the LIKE wildcards and the escape character itself, so that user text matches
    // literally: 50%_a becomes 50\%\_a. Going byte by byte is fine for UTF-8, since these ASCII
    // characters do not occur inside multi-byte sequences.
    std::string pattern;
    for (const char c : foldedKeywords) {
        if (c == '%' || c == '_' || c == '\\')
            pattern.push_back('\\');
        pattern.push_back(c);
    }
    auto db = _pool.Acquire();
    // Titles that begin with the keywords rank first: for "star", "star trek" comes before "a star
    // is born", though the alphabet says otherwise. The prefix test is a plain comparison, so ?2
    // needs the unescaped keywords. Empty keywords give the pattern %%, which matches every title
    // that is not NULL.
    return ReadMediaRefs(
        db->Query("SELECT guid, media_type FROM media "
                  "WHERE title_folded LIKE '%' || ?1 || '%' ESCAPE '\\' "
                  "ORDER BY CASE WHEN substr(title_folded, 1, length(?2)) = ?2 THEN 0 ELSE 1 END, "
                  "title_folded, guid LIMIT ?3 OFFSET ?4",
            pattern, foldedKeywords, page.pageSize, RowOffset(page)));
}

std::vector<MediaRef> SqliteCatalogueStore::EpisodesOfSeason(const std::string& seriesGuid, int season)
{
    // Chapter numbers are text, so they are sorted by their integer value first: "2" comes before
    // "10", which a text sort would reverse. Text with no leading digits casts to 0 and sorts with
    // chapter 0.
    auto db = _pool.Acquire();
    return ReadMediaRefs(
        db->Query("SELECT guid, media_type FROM media WHERE series_guid = ? AND season_number = ? "
                  "ORDER BY CAST(chapter_number AS INTEGER), chapter_number, guid",
            seriesGuid, season));
}

std::optional<ProductRecord> SqliteCatalogueStore::FindProduct(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query(Sql({ "SELECT ", productColumns, " FROM products p WHERE p.guid = ?" }), guid);
    if (!cursor.Next())
        return std::nullopt;
    return ReadProduct(cursor);
}

std::vector<TimelineRecord> SqliteCatalogueStore::Timeline(
    const std::string& mediaGuid, bool justOutstanding, PageRequest page)
{
    // When justOutstanding is false, ?2 is 0 and the first half of the OR lets all entries
    // through. The id keeps entries with the same time in a fixed order across pages.
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT media_guid, product_guid, time, similarity, outstanding FROM timeline "
                            "WHERE media_guid = ?1 AND (?2 = 0 OR outstanding <> 0) "
                            "ORDER BY time, id LIMIT ?3 OFFSET ?4",
        mediaGuid, justOutstanding, page.pageSize, RowOffset(page));
    // Cursors cannot be copied. The moved-from one holds a null statement, so the reset happens
    // once, in the reader's copy.
    return ReadTimeline(std::move(cursor));
}

std::vector<PurchaseLinkRecord> SqliteCatalogueStore::PurchaseLinks(const std::string& productGuid)
{
    auto db = _pool.Acquire();
    // The position column holds the order in which ImportCatalogue received the links.
    auto cursor
        = db->Query("SELECT guid, product_guid, retailer_guid, price, currency, url FROM purchase_links "
                    "WHERE product_guid = ? ORDER BY position, guid",
            productGuid);
    std::vector<PurchaseLinkRecord> links;
    while (cursor.Next())
        links.push_back(ReadLink(cursor));
    return links;
}

std::optional<PurchaseLinkRecord> SqliteCatalogueStore::FindPurchaseLink(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query(
        "SELECT guid, product_guid, retailer_guid, price, currency, url FROM purchase_links WHERE guid = ?",
        guid);
    if (!cursor.Next())
        return std::nullopt;
    return ReadLink(cursor);
}

std::optional<BrandRecord> SqliteCatalogueStore::FindBrand(const std::string& guid)
{
    auto db = _pool.Acquire();
    // Reuses the list reader for a single row, so the column order of a brand is known in one
    // place.
    auto brands = ReadBrands(db->Query("SELECT guid, name, icon_picture FROM brands WHERE guid = ?", guid));
    if (brands.empty())
        return std::nullopt;
    return brands.front();
}

std::vector<BrandRecord> SqliteCatalogueStore::Brands(PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadBrands(
        db->Query("SELECT guid, name, icon_picture FROM brands ORDER BY name, guid LIMIT ? OFFSET ?",
            page.pageSize, RowOffset(page)));
}

std::vector<BrandRecord> SqliteCatalogueStore::BrandsOfMedia(const std::string& mediaGuid, PageRequest page)
{
    auto db = _pool.Acquire();
    // The IN subquery yields a brand once however many of its products appear: three products of
    // one brand on the timeline give one row, where a plain join would give three and upset the
    // paging.
    return ReadBrands(
        db->Query("SELECT b.guid, b.name, b.icon_picture FROM brands b WHERE b.guid IN "
                  "(SELECT p.brand_guid FROM products p JOIN timeline t ON t.product_guid = p.guid "
                  "WHERE t.media_guid = ?1) ORDER BY b.name, b.guid LIMIT ?2 OFFSET ?3",
            mediaGuid, page.pageSize, RowOffset(page)));
}

std::optional<RetailerRecord> SqliteCatalogueStore::FindRetailer(const std::string& guid)
{
    auto db = _pool.Acquire();
    auto retailers
        = ReadRetailers(db->Query("SELECT guid, name, image_picture FROM retailers WHERE guid = ?", guid));
    if (retailers.empty())
        return std::nullopt;
    return retailers.front();
}

std::vector<RetailerRecord> SqliteCatalogueStore::Retailers(PageRequest page)
{
    auto db = _pool.Acquire();
    return ReadRetailers(
        db->Query("SELECT guid, name, image_picture FROM retailers ORDER BY name, guid LIMIT ? OFFSET ?",
            page.pageSize, RowOffset(page)));
}

std::optional<PictureRecord> SqliteCatalogueStore::FindPicture(const std::string& id)
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT id, file_name, recipe FROM pictures WHERE id = ?", id);
    if (!cursor.Next())
        return std::nullopt;
    return PictureRecord { cursor.Text(0), cursor.Text(1), cursor.Text(2) };
}

std::optional<SoundtrackRecord> SqliteCatalogueStore::FindSoundtrack(const std::string& mediaGuid)
{
    auto db = _pool.Acquire();
    auto soundtracks = ReadSoundtracks(
        db->Query("SELECT media_guid, seed, seconds FROM soundtracks WHERE media_guid = ?", mediaGuid));
    if (soundtracks.empty())
        return std::nullopt;
    return soundtracks.front();
}

std::vector<SoundtrackRecord> SqliteCatalogueStore::Soundtracks()
{
    // There is no paging here: the whole table is loaded into memory.
    auto db = _pool.Acquire();
    return ReadSoundtracks(
        db->Query("SELECT media_guid, seed, seconds FROM soundtracks ORDER BY media_guid"));
}

// Merges a catalogue into the database, all or nothing: if a statement throws, the transaction's
// destructor rolls everything back. Rows with a known key are replaced, and media, products,
// brands, retailers, pictures and soundtracks that the catalogue does not mention stay. Rows that
// others name by guid go in before the rows that name them, because connections run with foreign
// keys enforced.
void SqliteCatalogueStore::ImportCatalogue(const Catalogue& c)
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
        // Both passes walk the same list: the first takes just the series, the second everything
        // else, so each record is written once whatever the input order.
        for (const auto& m : c.media) {
            if ((m.type == MediaType::Series) != seriesPass)
                continue;
            // Media without a series store NULL, since a foreign key ignores NULL but would look
            // for a parent row with an empty guid.
            const std::optional<std::string> series
                = m.seriesGuid.empty() ? std::nullopt : std::optional<std::string>(m.seriesGuid);
            // The folded title is derived here and is what SearchMediaTitles compares with, so a
            // change to FoldForSearch needs the stored rows written again.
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
    // Timeline rows carry no key from the catalogue and are plainly inserted below, so importing
    // the same three entries twice would leave six without this. Media imported with no entries
    // end up with an empty timeline.
    for (const auto& m : c.media)
        db->Execute("DELETE FROM timeline WHERE media_guid = ?", m.guid);
    // Clears the old links of the imported products, so that a link dropped from the catalogue
    // disappears instead of lingering beside the new ones.
    for (const auto& p : c.products)
        db->Execute("DELETE FROM purchase_links WHERE product_guid = ?", p.guid);
    for (const auto& p : c.products)
        db->Execute("INSERT OR REPLACE INTO products (guid, name, description, brand_guid, icon_picture, "
                    "outstanding) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
            p.guid, p.name, p.description, p.brandGuid, p.iconPicture, p.outstanding);
    // One counter runs over all links, not one per product, because just the relative order
    // matters. Links for products A, B, A get 0, 1, 2, and A still reads its two links in order.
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
    for (const auto& s : c.soundtracks)
        db->Execute("INSERT OR REPLACE INTO soundtracks (media_guid, seed, seconds) VALUES (?, ?, ?)",
            s.mediaGuid, static_cast<std::int64_t>(s.seed), s.seconds);
    // Other connections see none of the changes until this succeeds.
    transaction.Commit();
}

std::size_t SqliteCatalogueStore::CountMedia()
{
    auto db = _pool.Acquire();
    auto cursor = db->Query("SELECT COUNT(*) FROM media");
    // COUNT(*) yields one row even for an empty table, so the result needs no check, but the step
    // must come before the column is read.
    cursor.Next();
    return static_cast<std::size_t>(cursor.Int(0));
}

// Reads all the tables into one catalogue, sorted by keys so that the same data gives the same
// output each time.
Catalogue SqliteCatalogueStore::ExportCatalogue()
{
    auto db = _pool.Acquire();
    // One read transaction, so an import running meanwhile is seen whole or not at all.
    Transaction snapshot(*db, Transaction::Kind::Read);
    // A plain BEGIN takes no snapshot by itself; SQLite fixes it at the first SELECT below, and
    // the later queries then see that same state.
    Catalogue c;
    auto pictures = db->Query("SELECT id, file_name, recipe FROM pictures ORDER BY id");
    while (pictures.Next())
        c.pictures.push_back(PictureRecord { pictures.Text(0), pictures.Text(1), pictures.Text(2) });
    c.brands = ReadBrands(db->Query("SELECT guid, name, icon_picture FROM brands ORDER BY guid"));
    c.retailers = ReadRetailers(db->Query("SELECT guid, name, image_picture FROM retailers ORDER BY guid"));
    auto media = db->Query(std::string("SELECT ") + mediaColumns
        + " FROM media ORDER BY season_number, CAST(chapter_number AS INTEGER), chapter_number, guid");
    while (media.Next())
        c.media.push_back(ReadMedia(media));
    c.products = ReadProducts(
        db->Query(std::string("SELECT ") + productColumns + " FROM products p ORDER BY p.guid"));
    // Ordering by position lets ImportCatalogue's counter rebuild the order within each product,
    // even though the numbers change: positions 5 and 9 may come back as 0 and 1.
    auto links
        = db->Query("SELECT guid, product_guid, retailer_guid, price, currency, url FROM purchase_links "
                    "ORDER BY product_guid, position, guid");
    while (links.Next())
        c.purchaseLinks.push_back(ReadLink(links));
    c.timeline = ReadTimeline(db->Query("SELECT media_guid, product_guid, time, similarity, outstanding FROM "
                                        "timeline ORDER BY media_guid, time, id"));
    c.soundtracks
        = ReadSoundtracks(db->Query("SELECT media_guid, seed, seconds FROM soundtracks ORDER BY media_guid"));
    // Nothing was written, so this just ends the read transaction before the connection goes back.
    // If a query throws earlier, the destructor's rollback ends it instead.
    snapshot.Commit();
    return c;
}

} // namespace service
