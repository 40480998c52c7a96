/*
 * Imports catalogue JSON into a SQLite store, exports it again and checks that records and
 * pictures survive the trip or that a bad file changes nothing. Each test writes its input below a
 * temporary directory, imports it through the fixture's store and then looks at the outcome, the
 * database or the picture folder. Round trips go into a second database, so a match cannot come
 * from records that were already there. One test closes the store and opens the same database
 * through the HTTP-level service, to show that imported data is served as well as stored.
 */
#include "service/api/Service.h"
#include "service/catalogue/CatalogueTransfer.h"
#include "service/demo/DemoCatalogue.h"
#include "service/store/SqliteStore.h"
#include "service/support/DatabaseSnapshot.h"
#include "service/support/ServiceFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>

namespace service::catalogue {
namespace {

using Json = nlohmann::ordered_json;
using testing::TempDirectory;

// The demo catalogue is built with this same time, so register times can be compared between the
// imported records and freshly built ones.
constexpr std::int64_t importTime = 1'750'000'000;
// The smallest PNG header that passes for a picture; the service never decodes pictures.
const std::string pngBytes = std::string("\x89PNG\r\n\x1a\n", 8) + "catalogue test picture";

// The stream is a temporary that closes at the end of its statement, so the bytes are on disk
// before the caller imports or reads the file. Binary mode keeps the line-end bytes inside the PNG
// header as they are.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, which then fails the caller's comparison
// with the expected bytes.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Passing no output path sends the JSON to the stream, so two stores can be compared as plain
// strings.
std::string Export(CatalogueStore& store, const std::filesystem::path& pictures)
{
    std::ostringstream out;
    ExportCatalogueFile(store, pictures, std::nullopt, out);
    return out.str();
}

// Ignores the text handed to the callback; the tests judge an import by its returned outcome and
// by what the store and the folders hold afterwards.
ImportOutcome Import(
    const std::filesystem::path& file, CatalogueStore& store, const std::filesystem::path& pictures)
{
    return ImportCatalogueFile(file, store, pictures, importTime, [](std::string_view) {});
}

// One of everything, with a picture of each kind: a file beside the catalogue,
// a URL kept as it is and a drawn one.
Json SmallCatalogue()
{
    // The brand and the film share one picture path, which lets a test see that a file is copied
    // once. Other tests address these records by position, such as films[0] or purchase_links[0],
    // and by guid, so adding a record in front of an existing one or renaming a guid breaks them.
    return Json::parse(R"({
      "format": "quorin-catalogue", "version": 1,
      "brands": [{"guid": "brand-1", "name": "Acme", "icon": "pictures/acme.png"}],
      "retailers": [{"guid": "shop-1", "name": "Shop", "image": "https://cdn.example.org/shop.png"}],
      "products": [{"guid": "product-1", "name": "Lamp", "description": "A lamp.", "brand_guid": "brand-1",
        "icon": {"recipe": {"shape": "product", "hue": 40, "seed": 3, "motif": "lamp", "title": "Lamp"}},
        "outstanding": 1,
        "purchase_links": [{"guid": "link-1", "retailer_guid": "shop-1", "price": 19.99, "currency": "EUR",
          "url": "https://shop.example.org/lamp"}]}],
      "films": [{"guid": "film-1", "title": "Night", "duration": 5400, "production_year": 2020,
        "icon": "pictures/acme.png",
        "timeline": [{"time": 12.5, "product_guid": "product-1", "similarity": 0},
                     {"time": 30, "product_guid": null}]}],
      "series": [{"guid": "series-1", "title": "Harbour", "seasons": [
        {"number": 1, "episodes": [{"guid": "episode-1", "chapter_number": "1", "title": "Pilot", "duration": 1500}]}]}]
    })");
}

// Keeps the input under "in", the imported pictures under "data/pictures" and the database beside
// both. The catalogue's relative picture paths start from the folder of the JSON file, so
// "pictures/acme.png" means the file that SetUp writes under "in".
class CatalogueFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = std::make_unique<SqliteStore>((directory.Path() / "service.db").string(), 1);
        WriteFile(directory.Path() / "in" / "pictures" / "acme.png", pngBytes);
    }

    // Asks the database on each call, so it must not be used once a test has reset that pointer.
    CatalogueStore& Store() { return database->Domains().catalogue; }

    // Writes to the same path each time, so a later call replaces the text behind a path returned
    // earlier.
    std::filesystem::path WriteCatalogue(const std::string& text)
    {
        const auto file = directory.Path() / "in" / "catalogue.json";
        WriteFile(file, text);
        return file;
    }

    // Must stay the first member: the initializer of pictures reads it, and as members are
    // destroyed in reverse order, the database is closed before the directory object goes away.
    TempDirectory directory;
    // SetUp does not create this folder. The test for refused catalogues depends on that when it
    // checks that the folder still does not exist.
    std::filesystem::path pictures { directory.Path() / "data" / "pictures" };
    std::unique_ptr<SqliteStore> database;
};

TEST_F(CatalogueFiles, TheDemoCatalogueRoundTripsUnchanged)
{
    // The demo goes in as a ready-made structure, not through the file importer, so the first
    // export does not depend on the code that reads files.
    Store().ImportCatalogue(demo::BuildDemoCatalogue({ 1, importTime, 30.0 }));
    const std::string exported = Export(Store(), pictures);
    const auto file = WriteCatalogue(exported);

    SqliteStore fresh((directory.Path() / "fresh.db").string(), 1);
    const auto outcome = Import(file, fresh.Domains().catalogue, pictures);
    ASSERT_TRUE(outcome.issues.empty())
        << outcome.issues.front().path << ": " << outcome.issues.front().message;
    EXPECT_EQ(outcome.media, 19u);
    // Comparing whole texts also covers the order of records and fields, not just their values.
    EXPECT_EQ(Export(fresh.Domains().catalogue, pictures), exported);

    // What the service reads back is the demo's, record for record.
    auto& imported = fresh.Domains().catalogue;
    // A field that the exporter forgets would be missing from both texts and leave them equal, so
    // the imported records are also compared with a freshly built demo.
    for (const auto& media : demo::BuildDemoCatalogue({ 1, importTime, 30.0 }).media) {
        const auto found = imported.FindMedia(media.guid);
        ASSERT_TRUE(found) << media.title;
        EXPECT_EQ(found->title, media.title);
        EXPECT_EQ(found->seriesGuid, media.seriesGuid);
        EXPECT_EQ(found->seasonNumber, media.seasonNumber);
        EXPECT_EQ(found->chapterNumber, media.chapterNumber);
        EXPECT_EQ(found->numberOfSeasons, media.numberOfSeasons);
        EXPECT_EQ(found->registerTime, media.registerTime);
        // Compares the recipes behind the two picture ids and not the ids themselves, so an import
        // is free to name its pictures differently.
        EXPECT_EQ(
            imported.FindPicture(found->iconPicture)->recipe, Store().FindPicture(media.iconPicture)->recipe);
        EXPECT_EQ(imported.Timeline(media.guid, false, { 0, 1000 }).size(),
            Store().Timeline(media.guid, false, { 0, 1000 }).size());
    }
    EXPECT_EQ(imported.Soundtracks().size(), Store().Soundtracks().size());
    EXPECT_EQ(imported.Soundtracks().front().seed, Store().Soundtracks().front().seed);

    // A second import of the same file replaces timelines and links instead of adding to them.
    const auto before = testing::DatabaseSnapshot((directory.Path() / "fresh.db").string());
    // The records now exist already, so this import takes the path that updates them. Appending
    // timeline entries or links here would make the snapshot differ from the one taken just
    // before.
    ASSERT_TRUE(Import(file, imported, pictures).issues.empty());
    EXPECT_EQ(testing::DatabaseSnapshot((directory.Path() / "fresh.db").string()), before);
}

TEST_F(CatalogueFiles, PicturesTravelAsFilesUrlsAndRecipes)
{
    const auto outcome = Import(WriteCatalogue(SmallCatalogue().dump()), Store(), pictures);
    ASSERT_TRUE(outcome.issues.empty())
        << outcome.issues.front().path << ": " << outcome.issues.front().message;
    // Two fields name the same file: it is copied once, named by its content.
    EXPECT_EQ(outcome.pictureFiles, 1u);
    const auto brand = Store().FindBrand("brand-1");
    ASSERT_TRUE(brand);
    const auto picture = Store().FindPicture(brand->iconPicture);
    ASSERT_TRUE(picture);
    // The record holds a bare file name, which has to be joined with the pictures folder to reach
    // the copy.
    EXPECT_EQ(ReadFile(pictures / picture->fileName), pngBytes);
    // The film and the brand end up with the same picture id, because both named the same file.
    EXPECT_EQ(Store().FindMedia("film-1")->iconPicture, brand->iconPicture);
    // A web picture has no copied file behind it: the URL itself stands where a picture id would
    // be.
    EXPECT_EQ(Store().FindRetailer("shop-1")->imagePicture, "https://cdn.example.org/shop.png");

    // Exported to a file, the picture files go beside it and the copy imports as the original.
    const auto out = directory.Path() / "out" / "exported.json";
    std::ostringstream unused;
    // With a path given the JSON goes to that file, and the stream is there only to fill the
    // parameter. The count shows that the shared picture is again written once.
    EXPECT_EQ(ExportCatalogueFile(Store(), pictures, out, unused).pictureFiles, 1u);
    const auto exported = Json::parse(ReadFile(out));
    // The exported path carries the content-based name the import chose, not the original
    // "acme.png".
    EXPECT_EQ(exported["brands"][0]["icon"], "pictures/" + picture->fileName);
    EXPECT_EQ(exported["retailers"][0]["image"], "https://cdn.example.org/shop.png");
    EXPECT_EQ(exported["products"][0]["icon"]["recipe"]["motif"], "lamp");
    EXPECT_EQ(ReadFile(out.parent_path() / "pictures" / picture->fileName), pngBytes);

    SqliteStore elsewhere((directory.Path() / "elsewhere.db").string(), 1);
    const auto otherPictures = directory.Path() / "elsewhere-pictures";
    ASSERT_TRUE(Import(out, elsewhere.Domains().catalogue, otherPictures).issues.empty());
    // Both exports can match although the picture folders differ, because the JSON holds paths
    // relative to itself and file names that depend on the content alone.
    EXPECT_EQ(Export(elsewhere.Domains().catalogue, otherPictures), Export(Store(), pictures));
    EXPECT_EQ(ReadFile(otherPictures / picture->fileName), pngBytes);
}

TEST_F(CatalogueFiles, TheServiceServesImportedRecordsAndTheirPictures)
{
    ASSERT_TRUE(Import(WriteCatalogue(SmallCatalogue().dump()), Store(), pictures).issues.empty());
    // Closes the fixture's connection before the service opens the same database file. Store()
    // would dereference a null pointer from here on.
    database.reset();
    ServiceConfig config;
    config.databasePath = (directory.Path() / "service.db").string();
    // This is the parent of the folder the import wrote to; the picture request below succeeds
    // only if the service looks in "pictures" beneath it.
    config.dataDirectory = (directory.Path() / "data").string();
    config.log = [](std::string_view) {};
    Service service(config);
    // Takes the method and the path in one string. For "GET /wapi/brands/brand-1" the space is at
    // index 3, so the target starts at index 4. Without a space, find returns npos, adding one
    // wraps to 0 and the whole string is used, with GET as the method.
    auto call = [&](const std::string& target, const std::string& session = "") {
        Request request;
        request.method = target.starts_with("POST ") ? "POST" : "GET";
        request.SetTarget(target.substr(target.find(' ') + 1));
        if (!session.empty())
            request.headers.Set("recognition_session", session);
        // Only two POST requests are made here. The one for a user key sends a device id; the
        // other one opens a session and sends the second argument as its user key, so for that
        // call the parameter named session really carries the key.
        if (request.method == "POST") {
            request.headers.Set("Content-Type", "application/json");
            request.body = target.find("user_keys") != std::string::npos
                ? R"({"device_id":"d"})"
                : R"({"locale":"en_US","user_key":")" + session + R"(","app_version":"6.33"})";
        }
        return service.Handle(request);
    };
    // The order is fixed: the user key is needed to open a session, and the session's guid then
    // goes into the header of the record requests.
    const auto key = nlohmann::json::parse(call("POST /wapi/user_keys").body)["guid"].get<std::string>();
    const auto session
        = nlohmann::json::parse(call("POST /wapi/recognition_sessions", key).body)["guid"].get<std::string>();

    const auto retailer = nlohmann::json::parse(call("GET /wapi/retailers/shop-1", session).body);
    EXPECT_EQ(retailer["image_url"], "https://cdn.example.org/shop.png");
    const auto brand = nlohmann::json::parse(call("GET /wapi/brands/brand-1", session).body);
    const std::string icon = brand["icon_url"];
    // The record holds an absolute URL while the service is called directly with a path, so
    // everything before "/wapi/" is cut off. If that part were absent, substr would throw and the
    // test would fail.
    const auto path = icon.substr(icon.find("/wapi/"));
    // Sent without a session, so this also checks that a picture can be fetched by its URL alone.
    const auto picture = call("GET " + path);
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    EXPECT_EQ(picture.body, pngBytes);
    const auto links
        = nlohmann::json::parse(call("GET /wapi/products/product-1/purchase_links", session).body);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_DOUBLE_EQ(links[0]["price"].get<double>(), 19.99);
}

// One way to spoil the small catalogue and the issue it must raise. An empty breakIt selects a
// text that is not JSON at all. The path has to match exactly, while says only has to occur
// somewhere in the message.
struct BrokenCase {
    const char* what;
    std::function<void(Json&)> breakIt;
    const char* path;
    const char* says;
};

// The store is filled with the demo first, so the snapshot would show a damaged or replaced record
// as well as an added one.
TEST_F(CatalogueFiles, ABrokenFileIsRefusedAtItsPathAndNothingIsWritten)
{
    const auto demoCatalogue = demo::BuildDemoCatalogue({ 1, importTime, 0.0 });
    Store().ImportCatalogue(demoCatalogue);
    // Ends up as the guid of the last series in the demo. Any series would do: the case that uses
    // it needs a guid that the database already knows as another kind of media.
    std::string demoSeries;
    for (const auto& media : demoCatalogue.media)
        if (media.type == MediaType::Series)
            demoSeries = media.guid;
    // This file is a valid picture on purpose. The cases that point to it must fail because of
    // where it lies, not because of what it contains.
    WriteFile(directory.Path() / "outside.png", pngBytes);
    // The link's own path stays inside the folder and contains no '..', so a check on the text of
    // the path would let it through; only resolving the link shows that it leads outside.
    std::filesystem::create_symlink(
        directory.Path() / "outside.png", directory.Path() / "in" / "pictures" / "link.png");
    // The name ends in .png but the content does not start like one, so this case fails only if
    // the importer looks at the bytes.
    WriteFile(directory.Path() / "in" / "pictures" / "fake.png", "not a picture at all");

    const std::vector<BrokenCase> cases {
        { "not JSON", nullptr, "$", "not JSON: line 2, column 16" },
        { "another format", [](Json& j) { j["format"] = "other"; }, "$.format",
            "must be 'quorin-catalogue'" },
        { "a later version", [](Json& j) { j["version"] = 2; }, "$.version", "version 2 is not known" },
        { "a misspelt key", [](Json& j) { j["films"][0]["titel"] = "x"; }, "$.films[0].titel",
            "is not a field" },
        { "no title", [](Json& j) { j["films"][0].erase("title"); }, "$.films[0].title", "is missing" },
        { "a price as text", [](Json& j) { j["products"][0]["purchase_links"][0]["price"] = "19.99"; },
            "$.products[0].purchase_links[0].price", "must be a number" },
        { "a negative price", [](Json& j) { j["products"][0]["purchase_links"][0]["price"] = -1; },
            "$.products[0].purchase_links[0].price", "must be from 0" },
        { "no currency code", [](Json& j) { j["products"][0]["purchase_links"][0]["currency"] = "euro"; },
            "$.products[0].purchase_links[0].currency", "not a currency code" },
        { "a script for a link",
            [](Json& j) { j["products"][0]["purchase_links"][0]["url"] = "javascript:alert(1)"; },
            "$.products[0].purchase_links[0].url", "not an http(s) URL" },
        { "an unknown brand", [](Json& j) { j["products"][0]["brand_guid"] = "nobody"; },
            "$.products[0].brand_guid", "no brand 'nobody'" },
        { "a guid twice", [](Json& j) { j["products"].push_back(j["products"][0]); }, "$.products[1].guid",
            "already defined at $.products[0]" },
        { "a guid with a slash", [](Json& j) { j["films"][0]["guid"] = "a/b"; }, "$.films[0].guid",
            "is not a guid" },
        { "an appearance after the end", [](Json& j) { j["films"][0]["timeline"][0]["time"] = 9000; },
            "$.films[0].timeline[0].time", "must be from 0.0 to 5400.0" },
        { "an unknown product on the timeline",
            [](Json& j) { j["films"][0]["timeline"][0]["product_guid"] = "gone"; },
            "$.films[0].timeline[0].product_guid", "no product 'gone'" },
        { "a season out of order", [](Json& j) { j["series"][0]["seasons"][0]["number"] = 2; },
            "$.series[0].seasons[0].number", "must be 1" },
        { "an episode twice in a season",
            [](Json& j) {
                // The copy is taken by value before the array grows, since push_back may move the
                // elements. It gets a guid of its own, so the repeated chapter number is what
                // remains to be refused.
                auto copy = j["series"][0]["seasons"][0]["episodes"][0];
                copy["guid"] = "episode-2";
                j["series"][0]["seasons"][0]["episodes"].push_back(copy);
            },
            "$.series[0].seasons[0].episodes[1].chapter_number", "episode 1 is already at" },
        { "a series turned into a film", [&](Json& j) { j["films"][0]["guid"] = demoSeries; },
            "$.films[0].guid", "is a series in the database" },
        { "a picture above the folder", [](Json& j) { j["films"][0]["icon"] = "../outside.png"; },
            "$.films[0].icon", "no '..'" },
        { "a picture by absolute path", [](Json& j) { j["films"][0]["icon"] = "/etc/passwd.png"; },
            "$.films[0].icon", "relative to the catalogue file" },
        { "a link out of the folder", [](Json& j) { j["films"][0]["icon"] = "pictures/link.png"; },
            "$.films[0].icon", "must stay inside" },
        { "a picture that is not one", [](Json& j) { j["films"][0]["icon"] = "pictures/fake.png"; },
            "$.films[0].icon", "not a PNG or JPEG" },
        { "a missing picture", [](Json& j) { j["films"][0]["icon"] = "pictures/none.png"; },
            "$.films[0].icon", "no picture file" },
        { "a file URL", [](Json& j) { j["films"][0]["icon"] = "file:///etc/passwd"; }, "$.films[0].icon",
            "neither an http(s) URL nor a file path" },
        { "a recipe that draws nothing", [](Json& j) { j["products"][0]["icon"]["recipe"] = "nonsense"; },
            "$.products[0].icon.recipe", "not a picture recipe" },
    };
    // Taken once after the demo import and compared once after the loop, so a write by any of the
    // cases would show.
    const auto before = testing::DatabaseSnapshot((directory.Path() / "service.db").string());
    for (const auto& c : cases) {
        // Each case starts from an unspoilt document, so its change does not add to those of
        // earlier cases.
        Json document = SmallCatalogue();
        // The second line starts with two spaces, the key fills columns 3 to 11, the colon is at
        // 12, the 1 at 14 and the first comma at 15. The second comma, which no JSON parser can
        // accept, is therefore at column 16, as the first case expects.
        std::string text = "{\"format\": \"quorin-catalogue\",\n  \"version\": 1,,}";
        if (c.breakIt) {
            c.breakIt(document);
            text = document.dump(2);
        }
        const auto outcome = Import(WriteCatalogue(text), Store(), pictures);
        bool found = false;
        // Looks through all issues and not just the first, as one change can upset several checks:
        // the product that is added twice also brings its purchase link along twice.
        for (const auto& issue : outcome.issues)
            found = found || (issue.path == c.path && issue.message.find(c.says) != std::string::npos);
        EXPECT_TRUE(found) << c.what << ": expected " << c.path << ": ..." << c.says << "..., got "
                           << (outcome.issues.empty()
                                      ? "no issue"
                                      : outcome.issues.front().path + ": " + outcome.issues.front().message);
        EXPECT_EQ(outcome.media, 0u) << c.what;
    }
    EXPECT_EQ(testing::DatabaseSnapshot((directory.Path() / "service.db").string()), before);
    EXPECT_FALSE(std::filesystem::exists(pictures)) << "no picture file is copied for a refused catalogue";
}

// The three mistakes sit in different sections and are of different kinds: a missing field, a
// wrong type and a value out of range.
TEST_F(CatalogueFiles, EveryMistakeOfAFileIsReportedAtOnce)
{
    Json document = SmallCatalogue();
    document["brands"][0].erase("name");
    document["products"][0]["purchase_links"][0]["price"] = "free";
    document["series"][0]["seasons"][0]["episodes"][0]["duration"] = 0;
    const auto outcome = Import(WriteCatalogue(document.dump()), Store(), pictures);
    std::vector<std::string> paths;
    for (const auto& issue : outcome.issues)
        paths.push_back(issue.path);
    // The list must match exactly, so follow-on issues fail too. The brand without a name still
    // counts as defined, for example, and the product that refers to it adds no fourth entry. The
    // paths come in the order of the document.
    EXPECT_EQ(paths,
        (std::vector<std::string> { "$.brands[0].name", "$.products[0].purchase_links[0].price",
            "$.series[0].seasons[0].episodes[0].duration" }));
}

} // namespace
} // namespace service::catalogue
