/*
 * Tests the storage layer through its domain interfaces, with the same expectations for an SQLite
 * file and a PostgreSQL database. StoreDomains opens a new store for each test and hands out its
 * domains through S(); SmallCatalogue supplies records whose order and spelling bring out
 * differences between the engines. PostgresOnly covers what needs a shared server: simultaneous
 * migration and following fingerprints saved by others. Times are plain numbers passed in by the
 * tests, so windows and expiries can be checked at their exact edges.
 */
#include "cluster/PostgresServer.h"
#include "service/recognition/PostgresFingerprintStore.h"
#include "service/recognition/RecognitionStore.h"
#include "service/store/Database.h"
#include "service/store/Migrations.h"
#include "service/store/PostgresMigrations.h"
#include "service/support/ServiceFixture.h"

#include <gmock/gmock.h>

#include <thread>

namespace service::testing {
namespace {

using ::testing::ElementsAre;

// Reduces a result to its guids in the order returned, so one ElementsAre checks both content and
// order.
std::vector<std::string> Guids(const std::vector<MediaRef>& refs)
{
    std::vector<std::string> guids;
    for (const auto& ref : refs)
        guids.push_back(ref.guid);
    return guids;
}

std::vector<std::string> Guids(const std::vector<ProductRecord>& products)
{
    std::vector<std::string> guids;
    for (const auto& product : products)
        guids.push_back(product.guid);
    return guids;
}

MediaRecord Media(std::string guid, MediaType type, std::string title, std::int64_t registered)
{
    MediaRecord media;
    media.guid = std::move(guid);
    media.type = type;
    media.title = std::move(title);
    media.registerTime = registered;
    return media;
}

// Episodes are registered at 50, earlier than the films and the series, so they come last in lists
// of recent media. The chapter is text and need not be a number.
MediaRecord Episode(std::string guid, std::string chapter, int season = 1)
{
    MediaRecord episode = Media(std::move(guid), MediaType::Episode, "Episode " + chapter, 50);
    episode.seriesGuid = "series";
    episode.seasonNumber = season;
    episode.chapterNumber = std::move(chapter);
    return episode;
}

// A small catalogue whose orderings tell the engines' differences apart: titles with
// wildcards and accents, chapter numbers that sort differently as text and as numbers,
// names that sort differently by bytes and by a locale.
Catalogue SmallCatalogue()
{
    Catalogue c;
    c.pictures = { { "pic-1", "", "recipe-1" } };
    // By bytes the capitals come first (Beta, Zeta, alpha); a locale would usually put alpha
    // first.
    c.brands = { { "b-z", "Zeta", "pic-1" }, { "b-a", "alpha", "pic-1" }, { "b-b", "Beta", "pic-1" } };
    c.retailers = { { "r-1", "Shop", "pic-1" } };
    // Both % and _ are wildcards of SQL's LIKE, so a search that does not escape them finds too
    // much.
    MediaRecord film = Media("film-1", MediaType::Film, "100% Ana_Bel", 300);
    film.description = "A film";
    film.cast = "Ana, Bel";
    film.director = "Cai";
    film.duration = 5400;
    film.productionYear = 2021;
    film.iconPicture = "pic-1";
    film.backgroundPicture = "pic-1";
    MediaRecord series = Media("series", MediaType::Series, "El Camí", 100);
    series.numberOfSeasons = 2;
    // "10" is given before "2", which is also their order as text, so number order has to come
    // from the query. The series comes after the episodes that refer to it, so the import must
    // cope with that order.
    c.media = { film, Media("film-2", MediaType::Film, "Camino 100 Ana", 200), Episode("ep-10", "10"),
        Episode("ep-2", "2"), Episode("ep-x", "x"), Episode("ep-s2", "1", 2), series };
    c.products = { { "prod-1", "Lamp", "", "b-a", "pic-1", 1 }, { "prod-2", "Chair", "", "b-z", "pic-1", 0 },
        { "prod-3", "Cup", "", "b-b", "pic-1", 0 } };
    // Given against the order of their guids, to show which of the two orders a query keeps.
    c.purchaseLinks = { { "link-2", "prod-1", "r-1", 19.5, "EUR", "https://shop.invalid/2" },
        { "link-1", "prod-1", "r-1", 21.25, "EUR", "https://shop.invalid/1" } };
    // The film's entries are out of time order, two share 12.25 s, and one has no product. The
    // last two numbers are the similarity and the outstanding flag.
    c.timeline = { { "film-1", "prod-2", 30.5, 1, 0 }, { "film-1", "prod-1", 12.25, 2, 1 },
        { "film-1", "", 40.0, 1, 0 }, { "film-1", "prod-3", 12.25, 1, 0 }, { "ep-2", "prod-3", 5.0, 1, 0 },
        { "ep-s2", "prod-1", 1.0, 1, 0 } };
    // The seed has its top bit set and does not fit a signed 64-bit integer as a positive number,
    // so it shows whether all its bits survive storage.
    c.soundtracks = { { "film-1", 0xFEEDFACECAFEBEEFull, 180.5 } };
    return c;
}

ProfileRecord Profile(std::string guid, std::string email)
{
    ProfileRecord profile;
    profile.guid = std::move(guid);
    profile.email = std::move(email);
    profile.passwordHash = "hash";
    return profile;
}

// Every store test runs on the embedded SQLite file and on a PostgreSQL server.
class StoreDomains : public ::testing::TestWithParam<std::string> {
protected:
    // Picks the engine from the test parameter. GTEST_SKIP returns from SetUp and keeps the test
    // body from running, so `database` is not used while null.
    void SetUp() override
    {
        if (GetParam() == "postgresql") {
            auto* server = PostgresServer::Shared();
            if (!server)
                GTEST_SKIP() << "PostgreSQL tests skipped: " << PostgresServer::Unavailable();
            target = server->NewDatabase();
        } else {
            target = (directory.Path() / "store.db").string();
        }
        database = Database::Open(target, 4);
    }

    // Asks the current database on each call, so it stays right after a test has closed and
    // reopened `database`.
    Stores S() { return database->Domains(); }

    // Declared before `database` and so destroyed after it: the store closes before its folder
    // goes.
    TempDirectory directory;
    std::string target;
    std::unique_ptr<Database> database;
};

TEST_P(StoreDomains, KeepsDataAcrossOpeningsAndMigratesOnce)
{
    // A device keeps its first key: the later offer of key-2 returns key-1 and stores nothing.
    EXPECT_EQ(S().sessions.UserKeyForDevice("device", "key-1", 10), "key-1");
    S().settings.PutSetting("answer", "41");
    S().settings.PutSetting("answer", "42");
    // Closes the first store before the file or database is opened again, so what is read next has
    // come from storage.
    database.reset();
    database = Database::Open(target, 2);
    EXPECT_EQ(S().sessions.UserKeyForDevice("device", "key-2", 20), "key-1");
    EXPECT_TRUE(S().sessions.UserKeyExists("key-1"));
    EXPECT_FALSE(S().sessions.UserKeyExists("key-2"));
    EXPECT_EQ(S().settings.Setting("answer"), "42");
    EXPECT_EQ(S().settings.Setting("question"), std::nullopt);
}

TEST_P(StoreDomains, CatalogueReadsBackWhatWasImported)
{
    S().catalogue.ImportCatalogue(SmallCatalogue());
    auto& catalogue = S().catalogue;

    const auto film = catalogue.FindMedia("film-1");
    ASSERT_TRUE(film);
    EXPECT_EQ(film->title, "100% Ana_Bel");
    EXPECT_EQ(film->cast, "Ana, Bel");
    EXPECT_EQ(film->duration, 5400);
    EXPECT_EQ(film->productionYear, 2021);
    EXPECT_EQ(film->registerTime, 300);
    EXPECT_EQ(film->seriesGuid, "");
    EXPECT_EQ(catalogue.FindMedia("ep-10")->seriesGuid, "series");
    EXPECT_EQ(catalogue.FindMedia("series")->numberOfSeasons, 2);
    EXPECT_FALSE(catalogue.FindMedia("nothing"));

    EXPECT_THAT(
        Guids(catalogue.RecentlyAddedMedia(0, MediaType::Film, { 0, 10 })), ElementsAre("film-1", "film-2"));
    // The first argument is a lower bound on the registration time: 300 and 200 pass 150, while
    // the series at 100 and the episodes at 50 do not.
    EXPECT_THAT(
        Guids(catalogue.RecentlyAddedMedia(150, std::nullopt, { 0, 10 })), ElementsAre("film-1", "film-2"));
    // Pages count from 0, so page 1 of size 2 skips film-1 and film-2. The series at 100 follows,
    // then the first of the episodes tied at 50.
    EXPECT_THAT(
        Guids(catalogue.RecentlyAddedMedia(0, std::nullopt, { 1, 2 })), ElementsAre("series", "ep-10"));

    // Wildcards are literal; titles that start with the words come first.
    EXPECT_THAT(Guids(catalogue.SearchMediaTitles("100% ana", { 0, 10 })), ElementsAre("film-1"));
    // Taken as a wildcard, the underscore would match every title.
    EXPECT_THAT(Guids(catalogue.SearchMediaTitles("_", { 0, 10 })), ElementsAre("film-1"));
    // "Camino 100 Ana" starts with the word and leads; "El Camí" has it further in and matches
    // because accents are ignored.
    EXPECT_THAT(Guids(catalogue.SearchMediaTitles("cami", { 0, 10 })), ElementsAre("film-2", "series"));
    EXPECT_THAT(Guids(catalogue.SearchMediaTitles("100", { 0, 10 })), ElementsAre("film-1", "film-2"));
    EXPECT_THAT(Guids(catalogue.SearchMediaTitles("100", { 1, 1 })), ElementsAre("film-2"));

    // Chapters in number order; one that is no number reads as 0.
    EXPECT_THAT(Guids(catalogue.EpisodesOfSeason("series", 1)), ElementsAre("ep-x", "ep-2", "ep-10"));
    EXPECT_THAT(Guids(catalogue.EpisodesOfSeason("series", 2)), ElementsAre("ep-s2"));

    // With false the whole timeline comes back by time: 12.25, 12.25, 30.5 and 40.0, the last
    // being the entry without a product.
    const auto timeline = catalogue.Timeline("film-1", false, { 0, 10 });
    ASSERT_EQ(timeline.size(), 4u);
    EXPECT_EQ(timeline[0].productGuid, "prod-1");
    EXPECT_DOUBLE_EQ(timeline[0].time, 12.25);
    EXPECT_EQ(timeline[0].similarity, 2);
    EXPECT_EQ(timeline[1].productGuid, "prod-3"); // same second: in import order
    EXPECT_EQ(timeline[3].productGuid, "");
    // With true just the outstanding entry, prod-1, is left.
    EXPECT_EQ(catalogue.Timeline("film-1", true, { 0, 10 }).size(), 1u);
    // Page 1 of size 3 holds the one entry left over from four.
    EXPECT_EQ(catalogue.Timeline("film-1", false, { 1, 3 }).size(), 1u);

    const auto links = catalogue.PurchaseLinks("prod-1");
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].guid, "link-2"); // the import's order, not the guids'
    EXPECT_DOUBLE_EQ(links[0].price, 19.5);
    EXPECT_EQ(catalogue.FindPurchaseLink("link-1")->url, "https://shop.invalid/1");

    std::vector<std::string> brands;
    for (const auto& brand : catalogue.Brands({ 0, 10 }))
        brands.push_back(brand.name);
    EXPECT_THAT(brands, ElementsAre("Beta", "Zeta", "alpha")); // by bytes, as SQLite orders
    std::vector<std::string> ofFilm;
    for (const auto& brand : catalogue.BrandsOfMedia("film-1", { 0, 10 }))
        ofFilm.push_back(brand.guid);
    // Ordered by brand name in the same byte order, not by guid or by place in the timeline. The
    // entry without a product adds no brand.
    EXPECT_THAT(ofFilm, ElementsAre("b-b", "b-z", "b-a"));
    EXPECT_EQ(catalogue.FindBrand("b-a")->name, "alpha");
    EXPECT_EQ(catalogue.FindRetailer("r-1")->name, "Shop");
    EXPECT_EQ(catalogue.Retailers({ 0, 10 }).size(), 1u);
    EXPECT_EQ(catalogue.FindPicture("pic-1")->recipe, "recipe-1");
    EXPECT_EQ(catalogue.FindProduct("prod-1")->outstanding, 1);
    ASSERT_TRUE(catalogue.FindSoundtrack("film-1"));
    EXPECT_EQ(catalogue.FindSoundtrack("film-1")->seed, 0xFEEDFACECAFEBEEFull);
    EXPECT_DOUBLE_EQ(catalogue.Soundtracks().at(0).seconds, 180.5);
}

TEST_P(StoreDomains, ImportingAgainReplacesRecordsAndKeepsTheRest)
{
    S().catalogue.ImportCatalogue(SmallCatalogue());
    // The update holds just one medium and one brand; everything it does not mention must survive.
    Catalogue update;
    MediaRecord renamed = Media("film-2", MediaType::Film, "Otro título", 400);
    update.media = { renamed };
    update.brands = { { "b-z", "Zeta Two", "pic-1" } };
    S().catalogue.ImportCatalogue(update);
    EXPECT_EQ(S().catalogue.FindMedia("film-2")->title, "Otro título");
    // The title search must follow the new title, accents ignored, and the old one must no longer
    // be found.
    EXPECT_THAT(Guids(S().catalogue.SearchMediaTitles("otro titulo", { 0, 10 })), ElementsAre("film-2"));
    EXPECT_TRUE(S().catalogue.SearchMediaTitles("camino", { 0, 10 }).empty());
    EXPECT_EQ(S().catalogue.FindBrand("b-z")->name, "Zeta Two");
    EXPECT_EQ(S().catalogue.FindMedia("film-1")->title, "100% Ana_Bel");
}

TEST_P(StoreDomains, ImportingTwiceIsImportingOnceAndTheExportReadsItAll)
{
    S().catalogue.ImportCatalogue(SmallCatalogue());
    // Timeline entries carry no guid of their own, so a careless second import would double them;
    // the count of 4 below shows they were replaced.
    S().catalogue.ImportCatalogue(SmallCatalogue());
    EXPECT_EQ(S().catalogue.CountMedia(), SmallCatalogue().media.size());
    EXPECT_EQ(S().catalogue.Timeline("film-1", false, { 0, 50 }).size(), 4u);
    EXPECT_EQ(S().catalogue.PurchaseLinks("prod-1").size(), 2u);
    const Catalogue exported = S().catalogue.ExportCatalogue();
    EXPECT_EQ(exported.media.size(), 7u);
    // Four entries of film-1 and one each of ep-2 and ep-s2.
    EXPECT_EQ(exported.timeline.size(), 6u);
    ASSERT_EQ(exported.purchaseLinks.size(), 2u);
    EXPECT_EQ(exported.purchaseLinks[0].guid, "link-2");
    ASSERT_EQ(exported.brands.size(), 3u);
    // The export lists brands by guid, although b-z was imported first, while purchase links keep
    // the order of their import.
    EXPECT_EQ(exported.brands[0].guid, "b-a");
    ASSERT_EQ(exported.soundtracks.size(), 1u);
    EXPECT_EQ(exported.soundtracks[0].seed, 0xFEEDFACECAFEBEEFull);
    // A product given again keeps only the links given with it.
    Catalogue update;
    update.products = { { "prod-1", "Lamp", "", "b-a", "pic-1", 1 } };
    // link-2 is left out, so it must disappear, and link-1 takes its new price.
    update.purchaseLinks = { { "link-1", "prod-1", "r-1", 22.0, "EUR", "https://shop.invalid/1" } };
    S().catalogue.ImportCatalogue(update);
    ASSERT_EQ(S().catalogue.PurchaseLinks("prod-1").size(), 1u);
    EXPECT_DOUBLE_EQ(S().catalogue.PurchaseLinks("prod-1")[0].price, 22.0);
}

TEST_P(StoreDomains, ViewsRankMediaAndProductsPerViewer)
{
    S().catalogue.ImportCatalogue(SmallCatalogue());
    auto& views = S().views;
    // One viewer has just a device key, the other a key and a profile. The history goes by the
    // profile where there is one.
    const Viewer anonymous { "key-a", std::nullopt };
    const Viewer ana { "key-b", "profile-ana" };
    views.RecordMediaView("ep-2", anonymous, 10); // before the window
    views.RecordMediaView("film-2", anonymous, 100);
    views.RecordMediaView("film-2", ana, 101);
    views.RecordMediaView("film-1", ana, 102);
    views.RecordProductView("prod-3", anonymous, 100);
    views.RecordProductView("prod-3", ana, 100);
    // A click on a purchase link counts towards its product, here prod-1.
    views.RecordLinkClick(*S().catalogue.FindPurchaseLink("link-1"), ana, 103);

    EXPECT_THAT(
        Guids(views.MostViewedMedia(50, MediaType::Film, { 0, 10 })), ElementsAre("film-2", "film-1"));
    // Media without views in the window fill up the list. ep-2 was viewed at 10, before the
    // window, so it gains nothing, and the series, registered later than the episodes, takes the
    // third place.
    EXPECT_THAT(
        Guids(views.MostViewedMedia(50, std::nullopt, { 0, 3 })), ElementsAre("film-2", "film-1", "series"));
    // Latest view first: film-1 at 102, film-2 at 101.
    EXPECT_THAT(Guids(views.ViewHistory(ana, 50, std::nullopt, { 0, 10 })), ElementsAre("film-1", "film-2"));
    // A window from 0 lets the view of ep-2 at 10 back in.
    EXPECT_THAT(
        Guids(views.ViewHistory(anonymous, 0, std::nullopt, { 0, 10 })), ElementsAre("film-2", "ep-2"));
    EXPECT_THAT(Guids(views.ViewHistory(anonymous, 0, MediaType::Episode, { 0, 10 })), ElementsAre("ep-2"));
    // A logged-in viewer is followed by profile, whatever device key it uses.
    EXPECT_THAT(Guids(views.ViewHistory({ "other-key", "profile-ana" }, 50, std::nullopt, { 0, 10 })),
        ElementsAre("film-1", "film-2"));

    // prod-3 has two views and prod-1 one click. prod-2 has none but is still listed, because it
    // is in the film's timeline.
    EXPECT_THAT(Guids(views.MostViewedProductsOfMedia("film-1", 50, { 0, 10 })),
        ElementsAre("prod-3", "prod-1", "prod-2"));
    // Gathers products over all seasons: prod-3 comes from ep-2 in season 1, prod-1 from ep-s2 in
    // season 2.
    EXPECT_THAT(
        Guids(views.MostViewedProductsOfSeries("series", 50, { 0, 10 })), ElementsAre("prod-3", "prod-1"));
    // Ana has one event for each product. If the anonymous view of prod-3 were counted for her,
    // prod-3 would have two and lead.
    EXPECT_THAT(Guids(views.MostViewedProductsOfViewer(ana, 50, { 0, 10 })), ElementsAre("prod-1", "prod-3"));
}

TEST_P(StoreDomains, SessionsCarryTheirLogin)
{
    S().sessions.UserKeyForDevice("device", "key-1", 10);
    ASSERT_TRUE(S().accounts.InsertProfile(Profile("p1", "ana@example.org")));
    SessionRecord session;
    session.guid = "s1";
    session.userKey = "key-1";
    session.locale = "ca_ES";
    session.appVersion = "6.33";
    session.clientAddress = "203.0.113.7";
    session.creationTime = 1000;
    session.lastAccessTime = 1000;
    session.mustUpgrade = true;
    S().sessions.InsertSession(session);
    // Touching moves the last access to 1060 and leaves the creation time at 1000, as read back
    // below.
    S().sessions.TouchSession("s1", 1060);
    S().sessions.SetSessionProfile("s1", "p1");
    auto found = S().sessions.FindSession("s1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->locale, "ca_ES");
    EXPECT_EQ(found->clientAddress, "203.0.113.7");
    EXPECT_EQ(found->creationTime, 1000);
    EXPECT_EQ(found->lastAccessTime, 1060);
    EXPECT_TRUE(found->mustUpgrade);
    EXPECT_EQ(found->profileGuid, "p1");
    // An empty profile logs the session out without removing it.
    S().sessions.SetSessionProfile("s1", std::nullopt);
    EXPECT_EQ(S().sessions.FindSession("s1")->profileGuid, std::nullopt);
    EXPECT_FALSE(S().sessions.FindSession("s2"));

    // The status page's counts: created since, and used since.
    session.guid = "s2";
    session.creationTime = 2000;
    session.lastAccessTime = 2000;
    S().sessions.InsertSession(session);
    // The first argument bounds the creation time, the second the last access, and both bounds are
    // inclusive. s1 has 1000 and 1060, s2 has 2000 for both, so 1060 still counts the two and 1061
    // drops s1.
    EXPECT_EQ(S().sessions.CountSessions(0, 0), 2u);
    EXPECT_EQ(S().sessions.CountSessions(1001, 0), 1u);
    EXPECT_EQ(S().sessions.CountSessions(0, 1060), 2u);
    EXPECT_EQ(S().sessions.CountSessions(0, 1061), 1u);
    EXPECT_EQ(S().sessions.CountSessions(2001, 0), 0u);

    // Expired sessions go by their creation time, whenever they were last used.
    EXPECT_EQ(S().sessions.DeleteSessionsCreatedBefore(1000), 0u);
    EXPECT_EQ(S().sessions.DeleteSessionsCreatedBefore(2000), 1u);
    EXPECT_FALSE(S().sessions.FindSession("s1"));
    EXPECT_TRUE(S().sessions.FindSession("s2"));
    EXPECT_EQ(S().sessions.DeleteSessionsCreatedBefore(2000), 0u);
}

// A new session keeps the login of the newest one of its user key, whatever order rows came in.
TEST_P(StoreDomains, NewestSessionOfAUserKeyIsTheOneCreatedLast)
{
    S().sessions.UserKeyForDevice("phone", "key-1", 10);
    S().sessions.UserKeyForDevice("tablet", "key-2", 10);
    ASSERT_TRUE(S().accounts.InsertProfile(Profile("p1", "ana@example.org")));
    const auto insert = [&](std::string guid, std::string key, std::int64_t created) {
        SessionRecord session;
        session.guid = std::move(guid);
        session.userKey = std::move(key);
        session.locale = "es_ES";
        session.appVersion = "6.33";
        session.clientAddress = "203.0.113.7";
        session.creationTime = created;
        session.lastAccessTime = created;
        S().sessions.InsertSession(session);
    };
    EXPECT_FALSE(S().sessions.NewestSessionOfUserKey("key-1"));
    insert("old", "key-1", 1000);
    // Inserted between an older and a middle one, so neither the first nor the last row of the key
    // is the right answer.
    insert("newest", "key-1", 3000);
    insert("middle", "key-1", 2000);
    // The latest session of all belongs to another key and must not be returned for key-1.
    insert("tablet", "key-2", 4000);
    // Set after all sessions are in; the lookup must return the login as it stands now.
    S().sessions.SetSessionProfile("newest", "p1");
    const auto newest = S().sessions.NewestSessionOfUserKey("key-1");
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->guid, "newest");
    EXPECT_EQ(newest->profileGuid, "p1");
    EXPECT_EQ(newest->clientAddress, "203.0.113.7");
    EXPECT_EQ(newest->creationTime, 3000);
    EXPECT_EQ(S().sessions.NewestSessionOfUserKey("key-2")->guid, "tablet");
    EXPECT_FALSE(S().sessions.NewestSessionOfUserKey("key-3"));
}

TEST_P(StoreDomains, AccountsAreUniqueByAddressAndLeaveNothingWhenDeleted)
{
    auto& accounts = S().accounts;
    ASSERT_TRUE(accounts.InsertProfile(Profile("p1", "Ana@Example.org")));
    // Addresses are compared without regard to case, so this second profile is refused, while the
    // first keeps its spelling, as checked below.
    EXPECT_FALSE(accounts.InsertProfile(Profile("p2", "ana@EXAMPLE.org")));
    EXPECT_EQ(accounts.FindProfileByEmail("ANA@example.org")->guid, "p1");
    ProfileRecord edited = *accounts.FindProfile("p1");
    edited.name = "Ana María";
    edited.countryCode = 724;
    edited.allowComms = true;
    accounts.UpdateProfile(edited);
    // Set after the update, since `edited` still carries the hash it was read with.
    accounts.SetPasswordHash("p1", "new-hash");
    const auto read = accounts.FindProfile("p1");
    EXPECT_EQ(read->name, "Ana María");
    EXPECT_EQ(read->countryCode, 724);
    EXPECT_TRUE(read->allowComms);
    EXPECT_EQ(read->passwordHash, "new-hash");
    EXPECT_EQ(read->email, "Ana@Example.org");

    // The last argument is the expiry time. A token for 100 no longer works at 100 but does at 99,
    // and using it spends it.
    accounts.InsertPasswordReset("token-a", "p1", 100);
    accounts.InsertPasswordReset("token-b", "p1", 100);
    EXPECT_FALSE(accounts.ConsumePasswordReset("token-a", 100)); // expired
    EXPECT_EQ(accounts.ConsumePasswordReset("token-b", 99), "p1");
    EXPECT_FALSE(accounts.ConsumePasswordReset("token-b", 99)); // spent

    // Ties one record of each kind to p1 before the deletion: a session, a favourite, a view and
    // an unspent reset token.
    S().catalogue.ImportCatalogue(SmallCatalogue());
    S().sessions.UserKeyForDevice("device", "key-1", 10);
    SessionRecord session;
    session.guid = "s1";
    session.userKey = "key-1";
    session.profileGuid = "p1";
    S().sessions.InsertSession(session);
    S().favourites.SetFavourite("p1", "prod-1", true, 10);
    S().views.RecordMediaView("film-1", { "key-1", "p1" }, 10);
    accounts.InsertPasswordReset("token-c", "p1", 1000);

    accounts.DeleteProfile("p1");
    EXPECT_FALSE(accounts.FindProfile("p1"));
    // The session itself stays and loses its login.
    EXPECT_EQ(S().sessions.FindSession("s1")->profileGuid, std::nullopt);
    EXPECT_FALSE(S().favourites.IsFavourite("p1", "prod-1"));
    EXPECT_FALSE(accounts.ConsumePasswordReset("token-c", 10));
    EXPECT_TRUE(S().views.ViewHistory({ "other", "p1" }, 0, std::nullopt, { 0, 10 }).empty());
    // The view stays under the device key; just its link to the profile is gone.
    EXPECT_THAT(Guids(S().views.ViewHistory({ "key-1", std::nullopt }, 0, std::nullopt, { 0, 10 })),
        ElementsAre("film-1"));
    // Deleting the profile frees its address for a new account.
    EXPECT_TRUE(accounts.InsertProfile(Profile("p3", "ana@example.org")));
}

TEST_P(StoreDomains, FavouritesNewestFirstAndSetOnce)
{
    S().catalogue.ImportCatalogue(SmallCatalogue());
    ASSERT_TRUE(S().accounts.InsertProfile(Profile("p1", "ana@example.org")));
    auto& favourites = S().favourites;
    favourites.SetFavourite("p1", "prod-2", true, 10);
    favourites.SetFavourite("p1", "prod-1", true, 20);
    favourites.SetFavourite("p1", "prod-3", true, 20); // the same second: the later mark first
    favourites.SetFavourite("p1", "prod-2", true, 30); // already set: keeps its place
    EXPECT_THAT(Guids(favourites.Favourites("p1", { 0, 10 })), ElementsAre("prod-3", "prod-1", "prod-2"));
    // Page 1 of size 2 holds the third mark, so the repeated mark at 30 has not moved prod-2 to
    // the front.
    EXPECT_THAT(Guids(favourites.Favourites("p1", { 1, 2 })), ElementsAre("prod-2"));
    favourites.SetFavourite("p1", "prod-1", false, 40);
    // Clearing a mark that is not set changes nothing and does not fail.
    favourites.SetFavourite("p1", "prod-1", false, 41);
    EXPECT_FALSE(favourites.IsFavourite("p1", "prod-1"));
    EXPECT_TRUE(favourites.IsFavourite("p1", "prod-3"));
    EXPECT_THAT(Guids(favourites.Favourites("p1", { 0, 10 })), ElementsAre("prod-3", "prod-2"));
}

TEST_P(StoreDomains, TextsPhrasesAndCountriesPerLocale)
{
    ReferenceData data;
    data.texts = { { 7, "es_ES", "Hola" }, { 7, "en_US", "Hello" } };
    data.phrases = { { 2, "es_ES", "segunda" }, { 1, "es_ES", "primera" } };
    data.countries = { { 724, "es_ES", "España" }, { 250, "es_ES", "Francia" }, { 20, "es_ES", "Andorra" },
        { 40, "es_ES", "Austria" } };
    S().texts.ImportReferenceData(data);
    // The second import changes one text in one locale and repeats the phrases and countries. The
    // English text must stay, and the repeated records must not show up twice.
    data.texts = { { 7, "es_ES", "Buenas" } };
    S().texts.ImportReferenceData(data);
    EXPECT_EQ(S().texts.Text(7, "es_ES"), "Buenas");
    EXPECT_EQ(S().texts.Text(7, "en_US"), "Hello");
    // A locale without the text gives no value, not the text of another locale.
    EXPECT_EQ(S().texts.Text(7, "ca_ES"), std::nullopt);
    // In order of their numbers, although the second was given first.
    EXPECT_THAT(S().texts.Phrases("es_ES"), ElementsAre("primera", "segunda"));
    std::vector<std::string> names;
    for (const auto& country : S().texts.Countries("es_ES", { 0, 3 }))
        names.push_back(country.name);
    EXPECT_THAT(names, ElementsAre("Andorra", "Austria", "España")); // accents folded for the order
    // Page 1 of size 3 starts with the fourth country by name, Francia.
    EXPECT_EQ(S().texts.Countries("es_ES", { 1, 3 }).at(0).code, 250);
}

TEST_P(StoreDomains, ThrottleCountsInWindowsAndForgets)
{
    auto& throttle = S().throttle;
    // At most 3 attempts in 60 seconds.
    const ThrottleRule rule { 3, 60 };
    struct Step {
        std::int64_t at;
        bool count;
        std::optional<std::int64_t> blocked;
    };
    // Three attempts fill the window that opened at 100; it reopens at 160 with a fresh count.
    const Step steps[] = { { 100, true, std::nullopt }, { 110, true, std::nullopt }, { 120, true, 40 },
        { 159, false, 1 }, { 160, false, std::nullopt }, { 160, true, std::nullopt },
        { 161, true, std::nullopt }, { 162, true, 58 } };
    for (const auto& step : steps) {
        // Steps that do not count just ask, which shows that asking neither uses up an attempt nor
        // opens a window.
        if (step.count)
            throttle.Count("login:ana", rule, step.at);
        EXPECT_EQ(throttle.Blocked("login:ana", rule, step.at), step.blocked) << "at " << step.at;
    }
    // Keys are counted apart: another login is not held up.
    EXPECT_EQ(throttle.Blocked("login:bel", rule, 162), std::nullopt);
    throttle.Forget("login:ana");
    EXPECT_EQ(throttle.Blocked("login:ana", rule, 162), std::nullopt);
}

TEST_P(StoreDomains, ConcurrentWritersLoseNothing)
{
    constexpr int threads = 4;
    constexpr int perThread = 40;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                const std::string device = "device-" + std::to_string(t) + "-" + std::to_string(i);
                // Each thread writes its own devices, so these rows test simultaneous inserts
                // without sharing a key.
                S().sessions.UserKeyForDevice(device, "key-" + device, i);
                // All threads raise the same counter, where an unprotected read and write would
                // lose counts. The limit of 1000 is far above the 160 attempts made.
                S().throttle.Count("shared", { 1000, 60 }, 5);
            }
        });
    }
    // All writers must be done before the results are counted.
    for (auto& worker : workers)
        worker.join();
    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < perThread; ++i)
            EXPECT_TRUE(
                S().sessions.UserKeyExists("key-device-" + std::to_string(t) + "-" + std::to_string(i)));
    // Every count landed: one more fills the window.
    const ThrottleRule exact { threads * perThread + 1, 60 };
    EXPECT_EQ(S().throttle.Blocked("shared", exact, 5), std::nullopt);
    S().throttle.Count("shared", exact, 5);
    EXPECT_EQ(S().throttle.Blocked("shared", exact, 5), 60);
}

TEST_P(StoreDomains, FingerprintsReadBackAndOtherSettingsAreStale)
{
    using namespace recognition;
    // Opens the fingerprint store of the engine under test. The signature stands for the settings
    // the fingerprints were made with, and a store loads those of its own signature.
    auto open = [&](std::int64_t signature) -> std::unique_ptr<FingerprintStore> {
        if (IsPostgresUrl(target))
            return std::make_unique<PostgresFingerprintStore>(target, signature);
        return std::make_unique<RecognitionStore>(target, signature);
    };
    Fingerprint first;
    // 0xDEADBEEF and 0xFFFFFFFF have the top bit of 32 set, so a store that treats them as signed
    // would bring them back changed.
    first.landmarks = { { 0xDEADBEEF, 1 }, { 7, 0xFFFFFFFF } };
    first.frameCount = 12;
    first.seconds = 0.75;
    Fingerprint second = first;
    second.landmarks.push_back({ 9, 9 });
    {
        auto store = open(1);
        store->Save("m1", first);
        store->Save("m2", first);
        store->Save("m1", second); // replaces
    }
    // Saved under other settings: it must stay out of the load below and be counted as stale.
    open(2)->Save("m3", first);
    auto store = open(1);
    std::vector<std::pair<std::string, Fingerprint>> loaded;
    store->Load(
        [&](const std::string& guid, Fingerprint&& fingerprint) { loaded.emplace_back(guid, fingerprint); });
    ASSERT_EQ(loaded.size(), 2u);
    // Looked up by guid, so the order of loading does not matter here.
    std::map<std::string, Fingerprint> byGuid(loaded.begin(), loaded.end());
    EXPECT_EQ(byGuid["m1"].landmarks, second.landmarks);
    EXPECT_EQ(byGuid["m1"].frameCount, 12);
    EXPECT_DOUBLE_EQ(byGuid["m1"].seconds, 0.75);
    EXPECT_EQ(byGuid["m2"].landmarks, first.landmarks);
    EXPECT_EQ(store->StaleCount(), 1u);
}

// These names choose the engine in SetUp, where anything but "postgresql" means SQLite, and they
// also become the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Engines, StoreDomains, ::testing::Values("sqlite", "postgresql"),
    [](const auto& info) { return info.param; });

// What only a shared server has: several processes opening it at once, and
// following each other's fingerprints.
class PostgresOnly : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = PostgresServer::Shared();
        if (!server)
            GTEST_SKIP() << "PostgreSQL tests skipped: " << PostgresServer::Unavailable();
        url = server->NewDatabase();
    }
    PostgresServer* server { nullptr };
    std::string url;
};

TEST_F(PostgresOnly, ProcessesStartingTogetherMigrateOnceAndNewerSchemasAreRefused)
{
    std::vector<std::thread> starters;
    std::atomic<int> failures { 0 };
    for (int i = 0; i < 4; ++i)
        starters.emplace_back([&] {
            // An exception leaving a thread's function would end the whole program, so a failed
            // start is counted and checked after the threads have joined.
            try {
                PostgresStore store(url, 1);
            } catch (const StoreError&) {
                ++failures;
            }
        });
    for (auto& starter : starters)
        starter.join();
    EXPECT_EQ(failures, 0);
    PostgresConnection connection(url);
    auto versions = connection.Query("SELECT COUNT(*), MAX(version) FROM service_schema");
    ASSERT_TRUE(versions.Next());
    // Count and highest version both equal the latest version, so each version was recorded once.
    // A migration recorded twice would push the count above the maximum.
    EXPECT_EQ(versions.Int(0), LatestSchemaVersion());
    EXPECT_EQ(versions.Int(1), LatestSchemaVersion());
    // Makes the database look as if a newer program had already migrated it; opening it must then
    // fail instead of working on an unfamiliar schema.
    connection.Execute("INSERT INTO service_schema (version) VALUES ($1)", LatestSchemaVersion() + 1);
    EXPECT_THROW(PostgresStore(url, 1), StoreError);
}

TEST_F(PostgresOnly, AStoreFollowsWhatOthersSaveInOrder)
{
    using namespace recognition;
    PostgresFingerprintStore writer(url, 1);
    PostgresFingerprintStore reader(url, 1);
    Fingerprint fingerprint;
    fingerprint.landmarks = { { 1, 2 } };
    // Loading the empty store gives the version from which the reader starts to follow.
    const auto start = reader.Load([](const std::string&, Fingerprint&&) {});
    const auto v1 = writer.Save("m1", fingerprint);
    const auto v2 = writer.Save("m2", fingerprint);
    const auto v3 = writer.Save("m1", fingerprint); // saved again: seen once, at its new place
    EXPECT_LT(start, v1);
    EXPECT_LT(v1, v2);
    EXPECT_LT(v2, v3);
    std::vector<std::pair<std::string, std::uint64_t>> seen;
    const auto newest
        = reader.LoadNewer(start, [&](const std::string& guid, Fingerprint&&, std::uint64_t version) {
              seen.emplace_back(guid, version);
          });
    EXPECT_EQ(newest, v3);
    EXPECT_THAT(seen,
        ElementsAre(std::pair<std::string, std::uint64_t>("m2", v2),
            std::pair<std::string, std::uint64_t>("m1", v3)));
    // Nothing was saved since, so the handler must not run and the version comes back unchanged.
    EXPECT_EQ(
        reader.LoadNewer(newest, [](const std::string&, Fingerprint&&, std::uint64_t) { FAIL(); }), newest);
}

TEST(PostgresDialect, TranslatesTypesAndKeepsNamesAndText)
{
    // An INTEGER PRIMARY KEY becomes a self-numbering BIGSERIAL and any other INTEGER a BIGINT,
    // while the word inside the quoted default stays as it is. The favourites table gains a rowid
    // column, which SQLite tables have without declaring it and PostgreSQL tables lack.
    const std::string translated
        = PostgresDialect("CREATE TABLE t (\n  id INTEGER PRIMARY KEY,\n  n INTEGER NOT NULL,"
                          "\n  r REAL, b BLOB, s TEXT DEFAULT 'INTEGER');\n"
                          "CREATE TABLE favourites (a TEXT);");
    EXPECT_EQ(translated,
        "CREATE TABLE t (\n  id BIGSERIAL PRIMARY KEY,\n  n BIGINT NOT NULL,\n  r DOUBLE PRECISION, b BYTEA, "
        "s TEXT DEFAULT 'INTEGER');\nCREATE TABLE favourites (\n  rowid BIGSERIAL,a TEXT);");
}

} // namespace
} // namespace service::testing
