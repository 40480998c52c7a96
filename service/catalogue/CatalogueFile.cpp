/*
 * Converts between the catalogue's JSON file and the records of the store, in both directions.
 * Reader walks the document list by list, turns good items into records and notes each problem
 * with its path, so a single run can report many mistakes. References between records are checked
 * at the end, against the guids met in the file and then against the existing store. Writer
 * indexes a catalogue once and writes the same format back, so a key added on one side must be
 * added on the other. Both sides share one convention for picture values: empty for none, a URL as
 * it is, otherwise a picture id.
 */
#include "service/catalogue/CatalogueFile.h"

#include "service/api/Sha.h"
#include "service/demo/PictureRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace service::catalogue {

namespace {

using Json = nlohmann::ordered_json;

// The message in Guid spells this limit out as 64, so change both together.
constexpr std::size_t maxGuidLength = 64;
constexpr std::size_t maxUrlLength = 2048;
constexpr std::uintmax_t maxPictureBytes = 8 * 1024 * 1024;
// A week, 604800 s, which also lets a checked duration fit an int.
constexpr std::int64_t maxDurationSeconds = 7 * 24 * 3600;
constexpr double maxPrice = 1e9;

// Looks at the scheme alone and is case-sensitive. It also tells URLs from file paths and picture
// ids, on reading and on writing.
bool IsHttpUrl(std::string_view text)
{
    return text.starts_with("https://") || text.starts_with("http://");
}

// Guids travel in the app's request paths and query values; these characters
// need no escaping anywhere.
bool IsPlainGuid(std::string_view guid)
{
    // The ranges are written out instead of using isalnum, whose answer depends on the locale.
    return !guid.empty() && guid.size() <= maxGuidLength && std::all_of(guid.begin(), guid.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_' || c == '.';
    });
}

// An absolute http(s) URL with a host and nothing that could end it early.
bool IsWebUrl(std::string_view url)
{
    if (!IsHttpUrl(url) || url.size() > maxUrlLength)
        return false;
    const auto host = url.substr(url.find("://") + 3);
    if (host.empty() || host.front() == '/' || host.front() == ':')
        return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // The cast matters where char is signed: bytes of 0x80 and above would be negative there,
        // and any non-ASCII letter would be taken for a control character.
        return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>' || c == '\\'
            || c == 0x7f;
    });
}

std::string TypeName(const Json& value)
{
    if (value.is_null())
        return "null";
    if (value.is_boolean())
        return "true or false";
    if (value.is_number())
        return "a number";
    if (value.is_string())
        return "a text";
    if (value.is_array())
        return "a list";
    return "an object";
}

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// A guid that one record uses to point at another, with the place where it is used. These are
// collected while reading and checked at the end, so an item may refer to something defined later
// in the file.
struct Reference {
    std::string guid;
    std::string path;
};

// Walks the document, collecting what it finds into the catalogue and every
// problem into the issues, so that one run reports them all.
class Reader {
public:
    Reader(const std::filesystem::path& baseDirectory, CatalogueStore& existing, std::int64_t now)
        : _base(baseDirectory)
        , _existing(existing)
        , _now(now)
    {
    }

    // Meant for one call per Reader, since the result is moved out on return. Only text that is
    // not JSON, or a document that is not an object, ends the reading early. With issues present
    // the catalogue may hold just part of the file, so look at the issues before using it.
    ReadResult Read(std::string_view text)
    {
        Json document;
        try {
            document = Json::parse(text);
        } catch (const Json::parse_error& error) {
            Fail("$", "not JSON: " + ParseErrorPlace(text, error.byte) + ": " + ParseErrorText(error));
            return std::move(_result);
        }
        if (!Object(
                document, "$", { "format", "version", "brands", "retailers", "products", "films", "series" }))
            return std::move(_result);
        const auto format = Text(document, "$", "format", true);
        // A wrong format or version is noted and the reading goes on, so the problems further down
        // are reported in the same run.
        if (format && *format != formatName)
            Fail("$.format", "must be " + Quoted(formatName) + ", not " + Quoted(*format));
        const auto version
            = Integer(document, "$", "version", 1, std::numeric_limits<int>::max(), std::nullopt);
        if (version && *version != formatVersion)
            Fail("$.version",
                "version " + std::to_string(*version) + " is not known; this service reads version "
                    + std::to_string(formatVersion));

        // This order fixes the order of the issues and of the records, not what may refer to what:
        // references wait for CheckReferences.
        List(document, "$", "brands",
            [this](const Json& item, const std::string& path) { ReadBrand(item, path); });
        List(document, "$", "retailers",
            [this](const Json& item, const std::string& path) { ReadRetailer(item, path); });
        List(document, "$", "products",
            [this](const Json& item, const std::string& path) { ReadProduct(item, path); });
        List(document, "$", "films", [this](const Json& item, const std::string& path) {
            if (auto film = ReadMedia(item, path, MediaType::Film))
                _result.catalogue.media.push_back(std::move(*film));
        });
        List(document, "$", "series",
            [this](const Json& item, const std::string& path) { ReadSeries(item, path); });
        // Must come after the lists, when the maps of defined guids are complete.
        CheckReferences();
        return std::move(_result);
    }

private:
    void Fail(std::string path, std::string message)
    {
        _result.issues.push_back(Issue { std::move(path), std::move(message) });
    }

    static std::string ParseErrorPlace(std::string_view text, std::size_t byte)
    {
        const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n');
        const auto lineStart = text.rfind('\n', end == 0 ? 0 : end - 1);
        const auto column = end - (lineStart == std::string_view::npos || end == 0 ? 0 : lineStart + 1) + 1;
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    static std::string ParseErrorText(const Json::parse_error& error)
    {
        // nlohmann's text repeats its own prefix and position; keep what was wrong.
        std::string what = error.what();
        const auto colon = what.rfind(": ");
        return colon == std::string::npos ? what : what.substr(colon + 2);
    }

    // An object with no keys but those allowed: a misspelt key is a mistake
    // worth hearing about, not something to skip silently.
    bool Object(const Json& value, const std::string& path, std::initializer_list<std::string_view> keys)
    {
        if (!value.is_object()) {
            Fail(path, "must be an object, not " + TypeName(value));
            return false;
        }
        // An unknown key is reported, yet the result is still true, so the known fields of the
        // same object are checked as well.
        for (const auto& [key, item] : value.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                Fail(path + "." + key, "is not a field here");
        }
        return true;
    }

    // Present and not null.
    static const Json* Field(const Json& object, std::string_view key)
    {
        // Treats null like a missing key, so the callers have one case to handle. The pointer
        // leads into the document and is good only while that lives.
        const auto found = object.find(std::string(key));
        if (found == object.end() || found->is_null())
            return nullptr;
        return &*found;
    }

    // Gives nullopt when an issue was noted, and an empty text when an optional field is absent.
    // Callers can therefore test the optional alone to know whether the field is usable.
    std::optional<std::string> Text(
        const Json& object, const std::string& path, std::string_view key, bool required)
    {
        const auto* value = Field(object, key);
        const std::string at = path + "." + std::string(key);
        if (!value) {
            if (required) {
                Fail(at, "is missing");
                return std::nullopt;
            }
            return std::string();
        }
        if (!value->is_string()) {
            Fail(at, "must be a text, not " + TypeName(*value));
            return std::nullopt;
        }
        auto text = value->get<std::string>();
        // An optional text may be empty, a required one may not.
        if (required && text.empty()) {
            Fail(at, "must not be empty");
            return std::nullopt;
        }
        return text;
    }

    // The fallback stands in for an absent field only. A value that is present but wrong gives
    // nullopt and an issue, even where a fallback exists. Passing nullopt as the fallback makes
    // the field required.
    std::optional<std::int64_t> Integer(const Json& object, const std::string& path, std::string_view key,
        std::int64_t min, std::int64_t max, std::optional<std::int64_t> fallback)
    {
        const auto* value = Field(object, key);
        const std::string at = path + "." + std::string(key);
        if (!value) {
            if (!fallback)
                Fail(at, "is missing");
            return fallback;
        }
        std::optional<std::int64_t> number;
        // The parser stores numbers without a minus sign as unsigned. They are compared with `max`
        // before the cast, because a value such as 2^64 - 1 would turn into -1 as a signed number.
        if (value->is_number_unsigned())
            number = value->get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                ? std::optional<std::int64_t>()
                : std::optional<std::int64_t>(static_cast<std::int64_t>(value->get<std::uint64_t>()));
        else if (value->is_number_integer())
            number = value->get<std::int64_t>();
        // A whole number that was too large for the cast gets the range message, not the one about
        // the wrong type.
        if (!number && value->is_number_integer()) {
            Fail(at,
                "must be from " + std::to_string(min) + " to " + std::to_string(max) + ", not "
                    + value->dump());
            return std::nullopt;
        }
        // What is left is a fraction or no number at all: 90.5 is quoted as written, while a text
        // is described by its type.
        if (!number) {
            Fail(
                at, "must be a whole number, not " + (value->is_number() ? value->dump() : TypeName(*value)));
            return std::nullopt;
        }
        if (*number < min || *number > max) {
            Fail(at,
                "must be from " + std::to_string(min) + " to " + std::to_string(max) + ", not "
                    + value->dump());
            return std::nullopt;
        }
        return number;
    }

    std::optional<double> Real(const Json& object, const std::string& path, std::string_view key, double min,
        double max, std::optional<double> fallback)
    {
        const auto* value = Field(object, key);
        const std::string at = path + "." + std::string(key);
        if (!value) {
            if (!fallback)
                Fail(at, "is missing");
            return fallback;
        }
        // Whole numbers are welcome here too: 5 is read as 5.0.
        if (!value->is_number()) {
            Fail(at, "must be a number, not " + TypeName(*value));
            return std::nullopt;
        }
        const double number = value->get<double>();
        if (!std::isfinite(number) || number < min || number > max) {
            // Dumping the limits as JSON gives a short "0.0", where std::to_string would print six
            // decimals.
            Fail(at,
                "must be from " + Json(min).dump() + " to " + Json(max).dump() + ", not " + value->dump());
            return std::nullopt;
        }
        return number;
    }

    // For guids that must be present. A caller that allows a missing one has to look with Field
    // first, as ReadAppearance does.
    std::optional<std::string> Guid(const Json& object, const std::string& path, std::string_view key)
    {
        auto guid = Text(object, path, key, true);
        if (guid && !IsPlainGuid(*guid)) {
            Fail(path + "." + std::string(key),
                Quoted(*guid) + " is not a guid: up to 64 letters, digits, '-', '_' or '.'");
            return std::nullopt;
        }
        return guid;
    }

    // Records the guid's first place; a second place is an error.
    bool Unique(std::map<std::string, std::string>& seen, const std::string& guid, const std::string& path,
        std::string_view what)
    {
        // emplace leaves an existing entry alone, so the message can name the first definition.
        // The same maps later tell CheckReferences which guids the file defines.
        const auto [at, inserted] = seen.emplace(guid, path);
        if (!inserted)
            Fail(path + ".guid",
                std::string(what) + " " + Quoted(guid) + " is already defined at " + at->second);
        return inserted;
    }

    void List(const Json& object, const std::string& path, std::string_view key,
        const std::function<void(const Json&, const std::string&)>& each)
    {
        // An absent or null list counts as empty, without an issue.
        const auto* value = Field(object, key);
        if (!value)
            return;
        const std::string at = path + "." + std::string(key);
        if (!value->is_array()) {
            Fail(at, "must be a list, not " + TypeName(*value));
            return;
        }
        // The index goes into the path, so nested items get places such as
        // "$.series[0].seasons[1].episodes[2]".
        for (std::size_t i = 0; i < value->size(); ++i)
            each((*value)[i], at + "[" + std::to_string(i) + "]");
    }

    // A picture field: an http(s) URL kept as it is, a file relative to the
    // catalogue, or a drawn picture {"recipe": ...}. Gives the store's value.
    std::optional<std::string> Picture(const Json& object, const std::string& path, std::string_view key)
    {
        // An absent picture is an empty text, which is fine; nullopt means that an issue was
        // noted.
        const auto* value = Field(object, key);
        if (!value)
            return std::string();
        const std::string at = path + "." + std::string(key);
        if (value->is_object()) {
            if (!Object(*value, at, { "recipe" }))
                return std::nullopt;
            const auto* recipe = Field(*value, "recipe");
            if (!recipe || !(recipe->is_object() || recipe->is_string())) {
                Fail(at + ".recipe",
                    recipe ? "must be an object or a text, not " + TypeName(*recipe) : "is missing");
                return std::nullopt;
            }
            // dump() gives compact text, so the spacing in the file does not matter. The key order
            // does: the same recipe with its keys swapped is another text and gets another id.
            const std::string text = recipe->is_object() ? recipe->dump() : recipe->get<std::string>();
            // Tried now, so that a recipe that cannot be read shows up as an issue of this file.
            if (!demo::ReadPictureRecipe(text)) {
                Fail(at + ".recipe", "is not a picture recipe this service can draw");
                return std::nullopt;
            }
            // The prefix keeps the hash input of a recipe apart from that of a file with the same
            // bytes. The id is 24 hex digits, so it cannot be mistaken for a URL when the
            // catalogue is written again.
            const std::string id = Sha256Hex("recipe:" + text).substr(0, 24);
            AddPicture(PictureRecord { id, "", text });
            return id;
        }
        if (!value->is_string()) {
            Fail(at, "must be a URL, a file path or {\"recipe\": ...}, not " + TypeName(*value));
            return std::nullopt;
        }
        const auto text = value->get<std::string>();
        // Anything that starts like a web address is judged as one and does not fall back to being
        // a file name.
        if (IsHttpUrl(text)) {
            if (!IsWebUrl(text)) {
                Fail(at, Quoted(text) + " is not a usable URL");
                return std::nullopt;
            }
            return text;
        }
        return PictureFromFile(text, at);
    }

    std::optional<std::string> PictureFromFile(const std::string& text, const std::string& at)
    {
        const std::filesystem::path relative(text);
        const auto colon = text.find(':');
        if (colon != std::string::npos && text.find('/') > colon) {
            Fail(at, Quoted(text) + " is neither an http(s) URL nor a file path");
            return std::nullopt;
        }
        if (text.empty() || relative.is_absolute() || relative.has_root_name()
            || relative.has_root_directory()) {
            Fail(at, Quoted(text) + " must be a path relative to the catalogue file");
            return std::nullopt;
        }
        // Compares whole path parts, so a name such as "a..b.png" is still accepted.
        for (const auto& part : relative) {
            if (part == "..") {
                Fail(at, Quoted(text) + " must stay inside the catalogue file's folder (no '..')");
                return std::nullopt;
            }
        }
        // Lower-cased so that "COVER.PNG" passes too. The lambda takes an unsigned char because
        // tolower is undefined for negative values other than EOF.
        std::string extension = relative.extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension != ".png" && extension != ".jpg" && extension != ".jpeg") {
            Fail(at, Quoted(text) + " must be a .png, .jpg or .jpeg file");
            return std::nullopt;
        }
        // A symbolic link inside the folder may still point outside it.
        std::error_code error;
        const auto base = std::filesystem::weakly_canonical(_base, error);
        const auto resolved = std::filesystem::weakly_canonical(_base / relative, error);
        // Both paths have their links resolved before they are compared. With the base /cat, a
        // target /cat/art/a.png gives "art/a.png", while /other/a.png gives "../other/a.png" and
        // is refused by its first part. An empty result means that no relative path exists.
        const auto inside = resolved.lexically_relative(base);
        if (error || inside.empty() || *inside.begin() == "..") {
            Fail(at, Quoted(text) + " must stay inside the catalogue file's folder");
            return std::nullopt;
        }
        if (!std::filesystem::is_regular_file(resolved, error)) {
            Fail(at, "no picture file " + Quoted(text) + " beside the catalogue");
            return std::nullopt;
        }
        // Checked before the content is loaded, so that a huge file is not read into memory. If
        // the size cannot be read, file_size gives the largest possible value and the file is
        // refused here too.
        if (std::filesystem::file_size(resolved, error) > maxPictureBytes) {
            Fail(at,
                Quoted(text) + " is larger than " + std::to_string(maxPictureBytes / (1024 * 1024)) + " MiB");
            return std::nullopt;
        }
        std::ifstream in(resolved, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The leading bytes decide the kind, not the extension: a JPEG named "a.png" is accepted
        // and stored as ".jpg".
        const bool png = bytes.starts_with("\x89PNG\r\n\x1a\n");
        const bool jpeg = bytes.starts_with("\xFF\xD8\xFF");
        // Reading through istreambuf_iterator does not touch the stream's own state, so `!in` is
        // true here when the file could not be opened.
        if (!in || !(png || jpeg)) {
            Fail(at, Quoted(text) + " is not a PNG or JPEG picture");
            return std::nullopt;
        }
        // Named by its content: the same picture imported twice is one file.
        const std::string id = Sha256Hex(bytes).substr(0, 24);
        const std::string fileName = id + (png ? ".png" : ".jpg");
        // The file is listed for copying only when its id is new, so two items that share a
        // picture lead to one entry.
        if (AddPicture(PictureRecord { id, fileName, "" }))
            _result.pictureFiles.push_back(PictureFile { resolved, fileName });
        return id;
    }

    bool AddPicture(PictureRecord picture)
    {
        // Tells whether the id was new. Recipes and files share this set; a repeated id keeps the
        // first record.
        if (!_pictureIds.insert(picture.id).second)
            return false;
        _result.catalogue.pictures.push_back(std::move(picture));
        return true;
    }

    void ReadBrand(const Json& item, const std::string& path)
    {
        if (!Object(item, path, { "guid", "name", "icon" }))
            return;
        // The fields are read before any is judged, so one pass reports what is wrong with each of
        // them.
        const auto guid = Guid(item, path, "guid");
        const auto name = Text(item, path, "name", true);
        const auto icon = Picture(item, path, "icon");
        // Unique comes straight after the guid test, so the guid is recorded even if the name or
        // icon is bad. Otherwise products of that brand would be reported as well, for a brand
        // that does stand in the file.
        if (guid && Unique(_brands, *guid, path, "brand") && name && icon)
            _result.catalogue.brands.push_back(BrandRecord { *guid, *name, *icon });
    }

    void ReadRetailer(const Json& item, const std::string& path)
    {
        if (!Object(item, path, { "guid", "name", "image" }))
            return;
        const auto guid = Guid(item, path, "guid");
        const auto name = Text(item, path, "name", true);
        const auto image = Picture(item, path, "image");
        if (guid && Unique(_retailers, *guid, path, "retailer") && name && image)
            _result.catalogue.retailers.push_back(RetailerRecord { *guid, *name, *image });
    }

    void ReadProduct(const Json& item, const std::string& path)
    {
        if (!Object(item, path,
                { "guid", "name", "description", "brand_guid", "icon", "outstanding", "purchase_links" }))
            return;
        const auto guid = Guid(item, path, "guid");
        const auto name = Text(item, path, "name", true);
        const auto description = Text(item, path, "description", false);
        const auto brand = Guid(item, path, "brand_guid");
        const auto icon = Picture(item, path, "icon");
        const auto outstanding = Integer(item, path, "outstanding", 0, 1, 0);
        // Worked out on its own so that the guid is recorded before the links are read and
        // whatever the other fields hold.
        const bool unique = guid && Unique(_products, *guid, path, "product");
        // Noted even when the product itself is dropped, so an unknown brand is reported in the
        // same run.
        if (brand)
            _brandReferences.push_back(Reference { *brand, path + ".brand_guid" });
        List(item, path, "purchase_links", [&](const Json& link, const std::string& linkPath) {
            // A link does not name its product in the file. ReadLink leaves that field empty and
            // it is filled in here, which is why the product's guid has to be usable.
            if (auto record = ReadLink(link, linkPath); record && guid) {
                record->productGuid = *guid;
                _result.catalogue.purchaseLinks.push_back(std::move(*record));
            }
        });
        if (unique && name && description && brand && icon && outstanding)
            _result.catalogue.products.push_back(
                ProductRecord { *guid, *name, *description, *brand, *icon, static_cast<int>(*outstanding) });
    }

    // Gives a record without its product, or nullopt once an issue was noted.
    std::optional<PurchaseLinkRecord> ReadLink(const Json& item, const std::string& path)
    {
        if (!Object(item, path, { "guid", "retailer_guid", "price", "currency", "url" }))
            return std::nullopt;
        const auto guid = Guid(item, path, "guid");
        const auto retailer = Guid(item, path, "retailer_guid");
        const auto price = Real(item, path, "price", 0.0, maxPrice, std::nullopt);
        const auto currency = Text(item, path, "currency", true);
        const auto url = Text(item, path, "url", true);
        // The map belongs to the Reader, so link guids must differ across the whole file and not
        // just within one product.
        const bool unique = guid && Unique(_links, *guid, path, "purchase link");
        if (retailer)
            _retailerReferences.push_back(Reference { *retailer, path + ".retailer_guid" });
        bool good = unique && retailer && price && currency && url;
        // Tests the form alone, three capital letters: "eur" and "EURO" are refused, while an
        // unassigned code such as "ABC" passes.
        if (currency
            && (currency->size() != 3 || !std::all_of(currency->begin(), currency->end(), [](char c) {
                   return c >= 'A' && c <= 'Z';
               }))) {
            Fail(path + ".currency", Quoted(*currency) + " is not a currency code such as 'EUR'");
            good = false;
        }
        // The app opens it with the system: only web pages, never a script or a local file.
        if (url && !IsWebUrl(*url)) {
            Fail(path + ".url", Quoted(*url) + " is not an http(s) URL");
            good = false;
        }
        if (!good)
            return std::nullopt;
        return PurchaseLinkRecord { *guid, "", *retailer, *price, *currency, *url };
    }

    // Reads the fields that films, series and episodes have in common. An episode's series, season
    // and chapter, and the number of seasons of a series, are left for ReadSeries to fill in.
    std::optional<MediaRecord> ReadMedia(const Json& item, const std::string& path, MediaType type)
    {
        const bool playable = type != MediaType::Series;
        // The allowed keys differ by kind. "seasons" and "chapter_number" are let through here
        // although ReadSeries reads them; otherwise they would be reported as unknown.
        const bool ok = type == MediaType::Film
            ? Object(item, path,
                { "guid", "title", "description", "cast", "director", "production_year", "duration",
                    "register_time", "icon", "background", "demo_soundtrack", "timeline" })
            : type == MediaType::Episode
            ? Object(item, path,
                { "guid", "chapter_number", "title", "description", "cast", "director", "production_year",
                    "duration", "register_time", "icon", "background", "demo_soundtrack", "timeline" })
            : Object(item, path,
                { "guid", "title", "description", "cast", "director", "production_year", "register_time",
                    "icon", "background", "seasons" });
        if (!ok)
            return std::nullopt;
        const auto guid = Guid(item, path, "guid");
        const auto title = Text(item, path, "title", true);
        const auto description = Text(item, path, "description", false);
        const auto cast = Text(item, path, "cast", false);
        const auto director = Text(item, path, "director", false);
        const auto year = Integer(item, path, "production_year", 0, 9999, 0);
        // Films and episodes must state a duration of at least one second. A series has none, and
        // the key is not allowed there, so zero stands in.
        const auto duration = playable ? Integer(item, path, "duration", 1, maxDurationSeconds, std::nullopt)
                                       : std::optional<std::int64_t>(0);
        // Media without a registration time get the time of this run.
        const auto registered
            = Integer(item, path, "register_time", 0, std::numeric_limits<std::int64_t>::max(), _now);
        const auto icon = Picture(item, path, "icon");
        const auto background = Picture(item, path, "background");
        // One map serves the three kinds, so a film and an episode cannot share a guid. As with
        // brands, the guid is recorded before the other fields are considered.
        bool good = guid && Unique(_media, *guid, path, "media") && title && description && cast && director
            && year && duration && registered && icon && background;
        if (guid)
            CheckKindKept(*guid, type, path);
        if (playable) {
            // The call stands on the left of && so that it runs, and reports its issues, even when
            // `good` is already false.
            good = ReadSoundtrack(item, path, guid) && good;
            // Read whether or not the media itself is good, so that mistakes in its timeline come
            // up in the same run.
            List(item, path, "timeline", [&](const Json& entry, const std::string& entryPath) {
                ReadAppearance(entry, entryPath, guid, duration);
            });
        }
        if (!good)
            return std::nullopt;
        MediaRecord media;
        media.guid = *guid;
        media.type = type;
        media.title = *title;
        media.description = *description;
        media.cast = *cast;
        media.director = *director;
        // The ranges checked above, up to 9999 and 604800, fit an int.
        media.productionYear = static_cast<int>(*year);
        media.duration = static_cast<int>(*duration);
        media.registerTime = *registered;
        media.iconPicture = *icon;
        media.backgroundPicture = *background;
        return media;
    }

    // Replacing a series by a film would leave its episodes without a series.
    void CheckKindKept(const std::string& guid, MediaType type, const std::string& path)
    {
        const auto stored = _existing.FindMedia(guid);
        if (stored && stored->type != type)
            Fail(path + ".guid",
                Quoted(guid) + " is " + KindName(stored->type) + " in the database, not " + KindName(type));
    }

    static std::string KindName(MediaType type)
    {
        return type == MediaType::Film ? "a film" : type == MediaType::Series ? "a series" : "an episode";
    }

    // True when there is no soundtrack, since the field is optional; false means that the media
    // must not be kept.
    bool ReadSoundtrack(const Json& item, const std::string& path, const std::optional<std::string>& guid)
    {
        const auto* value = Field(item, "demo_soundtrack");
        if (!value)
            return true;
        const std::string at = path + ".demo_soundtrack";
        if (!Object(*value, at, { "seed", "seconds" }))
            return false;
        const auto* seed = Field(*value, "seed");
        // Integer is not used here because it stops at the signed 64-bit maximum, while a seed may
        // take the whole unsigned range. -1 and 1.5 are refused.
        if (!seed || !seed->is_number_unsigned()) {
            Fail(at + ".seed", seed ? "must be a whole number of 0 or more" : "is missing");
            return false;
        }
        const auto seconds
            = Real(*value, at, "seconds", 0.0, static_cast<double>(maxDurationSeconds), std::nullopt);
        // Neither case needs a message here: Real or Guid has already noted it.
        if (!seconds || !guid)
            return false;
        _result.catalogue.soundtracks.push_back(
            SoundtrackRecord { *guid, seed->get<std::uint64_t>(), *seconds });
        return true;
    }

    void ReadAppearance(const Json& item, const std::string& path,
        const std::optional<std::string>& mediaGuid, const std::optional<std::int64_t>& duration)
    {
        if (!Object(item, path, { "time", "product_guid", "similarity", "outstanding" }))
            return;
        // With a duration of 5400, a time of 5400 is accepted and 5400.5 is not. If the duration
        // was unusable, the widest limit applies, so one mistake does not draw an issue from each
        // entry.
        const double end
            = duration ? static_cast<double>(*duration) : static_cast<double>(maxDurationSeconds);
        const auto time = Real(item, path, "time", 0.0, end, std::nullopt);
        // When absent, similarity counts as 1 but outstanding as 0.
        const auto similarity = Integer(item, path, "similarity", 0, 1, 1);
        const auto outstanding = Integer(item, path, "outstanding", 0, 1, 0);
        // null: an appearance with no product yet, which the app leaves out.
        std::optional<std::string> product = std::string();
        // `product` has three states: empty for no product, a guid, or nullopt for a guid that was
        // refused. Only the last one drops the entry.
        if (Field(item, "product_guid")) {
            product = Guid(item, path, "product_guid");
            if (product)
                _productReferences.push_back(Reference { *product, path + ".product_guid" });
        }
        if (mediaGuid && time && similarity && outstanding && product)
            _result.catalogue.timeline.push_back(TimelineRecord {
                *mediaGuid, *product, *time, static_cast<int>(*similarity), static_cast<int>(*outstanding) });
    }

    void ReadSeries(const Json& item, const std::string& path)
    {
        auto series = ReadMedia(item, path, MediaType::Series);
        // Taken from the JSON and not from `series`, which is nullopt as soon as one of its fields
        // is bad. The episodes are still read in that case.
        const auto guid = item.is_object() ? Field(item, "guid") : nullptr;
        const std::string seriesGuid = guid && guid->is_string() ? guid->get<std::string>() : "";
        int seasons = 0;
        List(item, path, "seasons", [&](const Json& season, const std::string& seasonPath) {
            // Counted before the season is checked, so a broken one keeps its place and the
            // seasons after it are not reported as misnumbered.
            ++seasons;
            if (!Object(season, seasonPath, { "number", "episodes" }))
                return;
            const auto number = Integer(season, seasonPath, "number", 1, 1000, std::nullopt);
            // The number has to match the position: a third season marked 4 is told that it must
            // be 3.
            if (number && *number != seasons)
                Fail(seasonPath + ".number",
                    "seasons are numbered 1, 2, 3... in order: this one must be " + std::to_string(seasons));
            // Fresh for each season, so chapter "1" may come back in the next one.
            std::map<std::string, std::string> chapters;
            List(season, seasonPath, "episodes", [&](const Json& entry, const std::string& episodePath) {
                auto episode = ReadMedia(entry, episodePath, MediaType::Episode);
                // Read even if the episode failed, so that a duplicate chapter is still noticed.
                const auto chapter = ChapterNumber(entry, episodePath);
                // Chapters are compared as text: 1 and "1" clash, while "01" is a different
                // chapter. emplace keeps the first place for the message.
                if (chapter && !chapters.emplace(*chapter, episodePath).second) {
                    Fail(episodePath + ".chapter_number",
                        "episode " + *chapter + " is already at " + chapters[*chapter]);
                    return;
                }
                if (!episode || !chapter)
                    return;
                episode->seriesGuid = seriesGuid;
                // The counted position is used, since the written number may be missing or wrong.
                episode->seasonNumber = seasons;
                episode->chapterNumber = *chapter;
                _result.catalogue.media.push_back(std::move(*episode));
            });
        });
        // Added last because the number of seasons is known only after the walk. In the media list
        // a series therefore stands behind its own episodes.
        if (series) {
            series->numberOfSeasons = seasons;
            _result.catalogue.media.push_back(std::move(*series));
        }
    }

    // Text on the wire; a plain number is taken as its digits.
    std::optional<std::string> ChapterNumber(const Json& item, const std::string& path)
    {
        // Nothing is noted here, because ReadMedia has already reported an item that is not an
        // object.
        if (!item.is_object())
            return std::nullopt;
        const auto* value = Field(item, "chapter_number");
        // 7 becomes "7". A negative number or a fraction goes on to Text, which reports that a
        // text is expected.
        if (value && value->is_number_unsigned())
            return std::to_string(value->get<std::uint64_t>());
        return Text(item, path, "chapter_number", true);
    }

    void CheckReferences()
    {
        const auto check = [this](const std::vector<Reference>& references,
                               const std::map<std::string, std::string>& defined, std::string_view what,
                               const std::function<bool(const std::string&)>& stored) {
            for (const auto& reference : references) {
                // The file's own guids are tried first, and the database is asked only about the
                // rest. This lets a file add products to a brand that was stored earlier. The
                // issue carries the place of use, so a missing brand is reported once for each
                // product that names it.
                if (!defined.contains(reference.guid) && !stored(reference.guid))
                    Fail(reference.path,
                        "no " + std::string(what) + " " + Quoted(reference.guid)
                            + " in this file or the database");
            }
        };
        check(_brandReferences, _brands, "brand",
            [this](const std::string& guid) { return _existing.FindBrand(guid).has_value(); });
        check(_retailerReferences, _retailers, "retailer",
            [this](const std::string& guid) { return _existing.FindRetailer(guid).has_value(); });
        check(_productReferences, _products, "product",
            [this](const std::string& guid) { return _existing.FindProduct(guid).has_value(); });
    }

    const std::filesystem::path _base;
    CatalogueStore& _existing;
    const std::int64_t _now;
    ReadResult _result;
    std::set<std::string> _pictureIds;
    // Guid to the path where it was first defined. These serve both the duplicate check and
    // CheckReferences.
    std::map<std::string, std::string> _brands, _retailers, _products, _links, _media;
    std::vector<Reference> _brandReferences, _retailerReferences, _productReferences;
};

// Writes a catalogue in the form that Reader accepts. The maps hold pointers into the catalogue,
// so it must outlive the Writer and its lists must not change meanwhile.
class Writer {
public:
    explicit Writer(const Catalogue& catalogue)
        : _catalogue(catalogue)
    {
        for (const auto& picture : catalogue.pictures)
            _pictures.emplace(picture.id, &picture);
        // emplace keeps the first entry, so a second soundtrack for the same media would not be
        // written.
        for (const auto& soundtrack : catalogue.soundtracks)
            _soundtracks.emplace(soundtrack.mediaGuid, &soundtrack);
        for (const auto& entry : catalogue.timeline)
            _timelines[entry.mediaGuid].push_back(&entry);
        for (const auto& link : catalogue.purchaseLinks)
            _links[link.productGuid].push_back(&link);
        for (const auto& media : catalogue.media) {
            // Grouped by series and then by season. Within a season the episodes keep the
            // catalogue's order.
            if (media.type == MediaType::Episode)
                _episodes[media.seriesGuid][media.seasonNumber].push_back(&media);
        }
    }

    Json Write() const
    {
        Json file;
        file["format"] = formatName;
        file["version"] = formatVersion;
        file["brands"] = Json::array();
        for (const auto& brand : _catalogue.brands)
            file["brands"].push_back(
                { { "guid", brand.guid }, { "name", brand.name }, { "icon", Picture(brand.iconPicture) } });
        file["retailers"] = Json::array();
        for (const auto& retailer : _catalogue.retailers)
            file["retailers"].push_back({ { "guid", retailer.guid }, { "name", retailer.name },
                { "image", Picture(retailer.imagePicture) } });
        file["products"] = Json::array();
        for (const auto& product : _catalogue.products)
            file["products"].push_back(Product(product));
        file["films"] = Json::array();
        file["series"] = Json::array();
        // Episodes are passed over here, since they are written inside the series they belong to.
        for (const auto& media : _catalogue.media) {
            if (media.type == MediaType::Film)
                file["films"].push_back(Media(media));
            else if (media.type == MediaType::Series)
                file["series"].push_back(Series(media));
        }
        return file;
    }

private:
    // The reverse of the Reader's Picture: empty gives null, a URL stays as it is, and an id
    // becomes a file path or a recipe. An id without a picture record gives null as well.
    Json Picture(const std::string& value) const
    {
        if (value.empty())
            return nullptr;
        if (IsHttpUrl(value))
            return value;
        const auto found = _pictures.find(value);
        if (found == _pictures.end())
            return nullptr;
        const PictureRecord& picture = *found->second;
        // Relative to the catalogue file, which is the form the Reader asks for.
        if (!picture.fileName.empty())
            return std::string(pictureFolder) + "/" + picture.fileName;
        // A recipe that was an object is stored as its text, so it is parsed to become an object
        // again. If that fails, or it does not start with a brace, it is written as a plain text,
        // which the Reader also takes.
        if (picture.recipe.starts_with('{')) {
            try {
                return { { "recipe", Json::parse(picture.recipe) } };
            } catch (const Json::parse_error&) {
            }
        }
        return { { "recipe", picture.recipe } };
    }

    Json Product(const ProductRecord& product) const
    {
        Json json { { "guid", product.guid }, { "name", product.name },
            { "description", product.description }, { "brand_guid", product.brandGuid },
            { "icon", Picture(product.iconPicture) }, { "outstanding", product.outstanding } };
        json["purchase_links"] = Json::array();
        // find is used because operator[] would insert an entry and cannot be called in a const
        // method. A product without links keeps its empty list.
        if (const auto links = _links.find(product.guid); links != _links.end()) {
            for (const auto* link : links->second)
                json["purchase_links"].push_back(
                    { { "guid", link->guid }, { "retailer_guid", link->retailerGuid },
                        { "price", link->price }, { "currency", link->currency }, { "url", link->url } });
        }
        return json;
    }

    Json Media(const MediaRecord& media) const
    {
        Json json { { "guid", media.guid } };
        // Set between guid and title because the keys are written in the order they are assigned.
        if (media.type == MediaType::Episode)
            json["chapter_number"] = media.chapterNumber;
        json["title"] = media.title;
        json["description"] = media.description;
        json["cast"] = media.cast;
        json["director"] = media.director;
        json["production_year"] = media.productionYear;
        if (media.type != MediaType::Series)
            json["duration"] = media.duration;
        json["register_time"] = media.registerTime;
        json["icon"] = Picture(media.iconPicture);
        json["background"] = Picture(media.backgroundPicture);
        // A series has neither soundtrack nor timeline, and the Reader would report those keys as
        // unknown.
        if (media.type == MediaType::Series)
            return json;
        if (const auto soundtrack = _soundtracks.find(media.guid); soundtrack != _soundtracks.end())
            json["demo_soundtrack"]
                = { { "seed", soundtrack->second->seed }, { "seconds", soundtrack->second->seconds } };
        json["timeline"] = Json::array();
        if (const auto timeline = _timelines.find(media.guid); timeline != _timelines.end()) {
            for (const auto* entry : timeline->second) {
                Json appearance { { "time", entry->time } };
                // An appearance without a product must be written as null: the Reader takes null
                // as "no product" but refuses an empty text.
                appearance["product_guid"]
                    = entry->productGuid.empty() ? Json(nullptr) : Json(entry->productGuid);
                appearance["similarity"] = entry->similarity;
                appearance["outstanding"] = entry->outstanding;
                json["timeline"].push_back(std::move(appearance));
            }
        }
        return json;
    }

    Json Series(const MediaRecord& series) const
    {
        Json json = Media(series);
        json["seasons"] = Json::array();
        const auto episodes = _episodes.find(series.guid);
        // Up to the highest season with episodes, and the empty seasons the series announces.
        int seasons = series.numberOfSeasons;
        // The inner map is sorted by season number, so its last key is the highest season. With
        // two announced seasons and an episode in season 4, four are written.
        if (episodes != _episodes.end() && !episodes->second.empty())
            seasons = std::max(seasons, episodes->second.rbegin()->first);
        // Gaps are written as seasons with an empty episode list, because the Reader wants the
        // numbers 1, 2, 3 without a break.
        for (int number = 1; number <= seasons; ++number) {
            Json season { { "number", number }, { "episodes", Json::array() } };
            if (episodes != _episodes.end()) {
                if (const auto found = episodes->second.find(number); found != episodes->second.end()) {
                    for (const auto* episode : found->second)
                        season["episodes"].push_back(Media(*episode));
                }
            }
            json["seasons"].push_back(std::move(season));
        }
        return json;
    }

    const Catalogue& _catalogue;
    std::map<std::string, const PictureRecord*> _pictures;
    std::map<std::string, const SoundtrackRecord*> _soundtracks;
    std::map<std::string, std::vector<const TimelineRecord*>> _timelines;
    std::map<std::string, std::vector<const PurchaseLinkRecord*>> _links;
    std::map<std::string, std::map<int, std::vector<const MediaRecord*>>> _episodes;
};

} // namespace

// `existing` is only searched, for references and for a change of kind; the records that were read
// are handed back in the result and not stored here. `baseDirectory` is the folder that picture
// paths start from, and `now` fills in missing registration times.
ReadResult ReadCatalogue(std::string_view text, const std::filesystem::path& baseDirectory,
    CatalogueStore& existing, std::int64_t now)
{
    return Reader(baseDirectory, existing, now).Read(text);
}

nlohmann::ordered_json WriteCatalogue(const Catalogue& catalogue)
{
    // The temporary Writer lives until the call is done, and the JSON it gives back holds its own
    // copies of the texts.
    return Writer(catalogue).Write();
}

} // namespace service::catalogue
