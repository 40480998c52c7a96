#include "app/api/DataSchemes.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_set>

using namespace quorin::DataSchemes;

namespace {

// Parsed as ordered_json because plain json sorts its keys by name, which would hide a record
// written in the wrong order.
std::vector<std::string> KeysOf(const std::string& json)
{
    std::vector<std::string> keys;
    const auto parsed = nlohmann::ordered_json::parse(json);
    for (const auto& [key, value] : parsed.items())
        keys.push_back(key);
    return keys;
}

// Gives every field its own value, so a field mapped to the wrong member or
// to the wrong key shows up after a round trip.
template <class Record> Record Filled()
{
    Record record {};
    int index = 0;
    // The third field becomes "text3", 1003 or 3.25 depending on its type. The quarter is exact in
    // binary, so floats can be compared for equality after the round trip.
    auto fill = [&](const auto& field) {
        auto& member = record.*field.member;
        using Value = std::remove_reference_t<decltype(member)>;
        ++index;
        if constexpr (std::is_same_v<Value, Text>)
            member = "text" + std::to_string(index);
        else if constexpr (std::is_same_v<Value, int>)
            member = 1000 + index;
        else if constexpr (std::is_same_v<Value, float>)
            member = static_cast<float>(index) + 0.25f;
        else
            member = true;
    };
    // The comma fold visits the schema's fields from left to right, so the numbers follow the
    // schema's order.
    std::apply([&](const auto&... fields) { (fill(fields), ...); }, RecordSchema<Record>::fields);
    return record;
}

// Compares only what the schema lists and prints the key on a mismatch, so a failure names its
// field.
template <class Record> void ExpectSameFields(const Record& a, const Record& b)
{
    auto compare = [&](const auto& field) { EXPECT_EQ(a.*field.member, b.*field.member) << field.key; };
    std::apply([&](const auto&... fields) { (compare(fields), ...); }, RecordSchema<Record>::fields);
}

// Left without a definition, so a record added to AllRecords without its expected keys fails to
// compile instead of going unchecked.
template <class Record> struct Keys;

// The keys every record writes, in the order the service's documentation lists them.
#define RECORD_KEYS(Record, ...)                                                                             \
    template <> struct Keys<Record> {                                                                        \
        static std::vector<std::string> Expected() { return { __VA_ARGS__ }; }                               \
    };
// These lists are written by hand rather than taken from the schema, since a list derived from it
// would agree with any mistake in it. Spellings such as "seasson_number" are part of the format
// and must match letter for letter.
RECORD_KEYS(MediaData, "guid", "media_type")
RECORD_KEYS(FilmData, "bg_icon_url", "cast", "description", "director", "duration", "guid", "icon_url",
    "production_year", "register_time", "title")
RECORD_KEYS(TVSeriesData, "bg_icon_url", "cast", "description", "director", "guid", "icon_url",
    "number_of_seassons", "production_year", "register_time", "title")
RECORD_KEYS(TVSeriesChapterData, "bg_icon_url", "cast", "chapter_number", "description", "director",
    "duration", "guid", "icon_url", "production_year", "register_time", "seasson_number", "title",
    "tv_series")
RECORD_KEYS(ProductData, "brand_guid", "description", "guid", "icon_url", "name", "outstanding")
RECORD_KEYS(ProductTimelineData, "media_guid", "outstanding", "product_guid", "similarity", "time")
RECORD_KEYS(BrandData, "guid", "icon_url", "name")
RECORD_KEYS(PurchaseLinkData, "currency", "guid", "price", "product_guid", "retailer_guid", "url")
RECORD_KEYS(RetailerData, "guid", "image_url", "name")
RECORD_KEYS(UserKeyCreationParamsData, "device_id")
RECORD_KEYS(UserKeyData, "guid")
RECORD_KEYS(RecognitionSessionCreationParamsData, "locale", "user_key", "app_version")
RECORD_KEYS(
    RecognitionSessionData, "creation_time", "guid", "last_access_time", "must_upgrade", "user_key_guid")
RECORD_KEYS(RecognitionJobData, "guid", "status")
RECORD_KEYS(RecognitionJobResultData, "coincidence", "media_guid", "media_type", "time")
RECORD_KEYS(RecognitionChunkData, "guid")
RECORD_KEYS(MediaTextSearchParamsData, "keywords")
RECORD_KEYS(
    UserProfileData, "allow_comms", "birthday", "country_code", "email", "gender", "guid", "name", "surname")
RECORD_KEYS(UserProfileCreationParams, "allow_comms", "birthday", "country_code", "email", "gender",
    "hpassword", "name", "surname")
RECORD_KEYS(UserProfileCreationParamsMinimal, "allow_comms", "country_code", "email", "hpassword")
RECORD_KEYS(UserProfileUpdateParams, "allow_comms", "birthday", "country_code", "gender", "name", "surname")
RECORD_KEYS(UserProfileAuthenticationParams, "hpassword")
RECORD_KEYS(AuthenticationReturn, "guid")
RECORD_KEYS(UserProfilePasswordChangeParams, "new_password_hash", "old_password_hash")
RECORD_KEYS(CountryCode, "code", "name")
RECORD_KEYS(EndPointReturn, "code", "message")
RECORD_KEYS(SimpleEndPointReturn, "code", "message")
RECORD_KEYS(TextL10N, "id", "locale", "text")
#undef RECORD_KEYS

} // namespace

// An empty fixture: it only carries the record type, which the tests see as TypeParam.
template <class Record> class EveryRecord : public ::testing::Test {
};
using AllRecords = ::testing::Types<MediaData, FilmData, TVSeriesData, TVSeriesChapterData, ProductData,
    ProductTimelineData, BrandData, PurchaseLinkData, RetailerData, UserKeyCreationParamsData, UserKeyData,
    RecognitionSessionCreationParamsData, RecognitionSessionData, RecognitionJobData,
    RecognitionJobResultData, RecognitionChunkData, MediaTextSearchParamsData, UserProfileData,
    UserProfileCreationParams, UserProfileCreationParamsMinimal, UserProfileUpdateParams,
    UserProfileAuthenticationParams, AuthenticationReturn, UserProfilePasswordChangeParams, CountryCode,
    EndPointReturn, SimpleEndPointReturn, TextL10N>;
TYPED_TEST_SUITE(EveryRecord, AllRecords);

// Both checks are needed. A misspelt key would be written and read back alike and survive the
// round trip, so only the key list can catch it; a value lost on the way shows up only in the
// field comparison.
TYPED_TEST(EveryRecord, WritesEveryKeyInTheListedOrderAndReadsItBack)
{
    TypeParam written = Filled<TypeParam>();

    std::string json = ToJson(written);

    EXPECT_EQ(KeysOf(json), Keys<TypeParam>::Expected());
    ExpectSameFields(Parse<TypeParam>(json), written);
}

TYPED_TEST(EveryRecord, MissingKeysLeaveZeroValuesAndAbsentTextsAreWrittenAsNull)
{
    // The unknown key holds nested values, so the reader has to pass over a whole subtree, not
    // just a single token.
    TypeParam empty = Parse<TypeParam>("{\"unknown\": [1, {\"x\": 2}]}");

    ExpectSameFields(empty, TypeParam {});
    const auto written = nlohmann::json::parse(ToJson(empty));
    // Texts must come out as null, numbers as 0 and flags as false. The comparison with false is
    // separate because a JSON boolean doesn't equal the number 0, and an empty string would fail
    // the check.
    for (const auto& [key, value] : written.items())
        EXPECT_TRUE(value.is_null() || value == 0 || value == false) << key << " = " << value;
}

TEST(DataSchemes, ReplyWithExtraKeysReadsTheDeclaredOnes)
{
    auto film = Parse<FilmData>(R"({"guid":"f1","title":"Night Train","duration":5400,"production_year":1999,
        "rating":4.5,"tags":["a","b"],"nested":{"guid":"other"},"icon_url":null})");

    // The guid inside "nested" must not replace the outer one.
    EXPECT_EQ(film.guid, "f1");
    EXPECT_EQ(film.title, "Night Train");
    EXPECT_EQ(film.duration, 5400);
    EXPECT_EQ(film.production_year, 1999);
    // An explicit null reads the same as cast, whose key is missing altogether.
    EXPECT_EQ(film.icon_url, std::nullopt);
    EXPECT_EQ(film.cast, std::nullopt);
}

TEST(DataSchemes, EpisodeWithoutSeasonReadsSeasonZero)
{
    auto episode = Parse<TVSeriesChapterData>(R"({"guid":"e1","chapter_number":"4","tv_series":"s1"})");

    // The season is a number and falls back to 0, while the chapter number is text and keeps its
    // "4".
    EXPECT_EQ(episode.seasson_number, 0);
    EXPECT_EQ(episode.chapter_number, "4");
    EXPECT_EQ(episode.tv_series, "s1");
}

// Reading is lenient where nothing is lost: the number 42 becomes the text "42", the integer 3 a
// float, and -1.0 counts as the whole number -1, which is TV_SERIES. A fraction such as 2.5 in an
// integer field fails, as the malformed cases show.
TEST(DataSchemes, NumbersAndFlagsReadFromTheirJsonForms)
{
    auto link = Parse<PurchaseLinkData>(R"({"price": 19.95, "guid": 42})");
    auto result = Parse<RecognitionJobResultData>(R"({"coincidence": 3, "time": 61.5, "media_type": -1.0})");
    auto session = Parse<RecognitionSessionData>(R"({"must_upgrade": true, "creation_time": 1700000000})");

    EXPECT_FLOAT_EQ(link.price, 19.95f);
    EXPECT_EQ(link.guid, "42");
    EXPECT_FLOAT_EQ(result.coincidence, 3.0f);
    EXPECT_FLOAT_EQ(result.time, 61.5f);
    EXPECT_EQ(result.media_type, MediaType::TV_SERIES);
    EXPECT_TRUE(session.must_upgrade);
    EXPECT_EQ(session.creation_time, 1700000000);
}

TEST(DataSchemes, SessionCreationBodyIsWrittenInItsOwnOrder)
{
    // The members are set by position: locale, user key, app version. The same order is expected
    // in the text, although it isn't alphabetical.
    RecognitionSessionCreationParamsData params { "ca_ES", "key-1", "6.33" };

    EXPECT_EQ(ToJson(params), R"({"locale":"ca_ES","user_key":"key-1","app_version":"6.33"})");
}

TEST(DataSchemes, FloatsAreWrittenAsTheNumberMeant)
{
    PurchaseLinkData link;
    link.price = 0.1f;

    // Widened to double, 0.1f would print as 0.10000000149011612. The comma in the searched text
    // rules that out, and it can be there because product_guid follows price.
    EXPECT_NE(ToJson(link).find("\"price\":0.1,"), std::string::npos) << ToJson(link);
}

TEST(DataSchemes, BrokenUtf8InATypedTextIsStillSent)
{
    // The byte C3 opens a two-byte UTF-8 sequence that never gets its second byte. The expected
    // text has U+FFFD, written EF BF BD, in its place, where a strict writer would throw and the
    // search would not be sent.
    MediaTextSearchParamsData search { std::string("caf\xC3", 4) };

    EXPECT_EQ(ToJson(search), "{\"keywords\":\"caf\xEF\xBF\xBD\"}");
}

struct MalformedCase {
    std::string body;
    std::string problem; // a piece of the error text
};

void PrintTo(const MalformedCase& c, std::ostream* out)
{
    *out << "body \"" << c.body << "\"";
}

class MalformedReply : public ::testing::TestWithParam<MalformedCase> { };

// The text is searched for as a fragment, so the message may say more around it. An exception of
// another type isn't caught here and fails the test.
TEST_P(MalformedReply, FailsWithTheRecordNameAndWhatWasWrong)
{
    try {
        Parse<RecognitionJobData>(GetParam().body);
        FAIL() << "parsed " << GetParam().body;
    } catch (const RecordFormatError& e) {
        EXPECT_EQ(e.record(), "RecognitionJobData");
        EXPECT_NE(std::string(e.what()).find(GetParam().problem), std::string::npos) << e.what();
    }
}

// An empty body counts as null, hence a different message from text that isn't JSON. The two large
// numbers lie just outside what an int can take: cut to 32 bits, 4294967296 would become 0 and
// -2147483649 would become 2147483647, both plausible values, so they must be refused rather than
// wrapped.
INSTANTIATE_TEST_SUITE_P(Bodies, MalformedReply,
    ::testing::Values(MalformedCase { "", "expected a JSON object, got null" },
        MalformedCase { "<html>502 Bad Gateway</html>", "reply is not JSON" },
        MalformedCase { "{\"guid\":\"j1\"", "reply is not JSON" },
        MalformedCase { "[{\"guid\":\"j1\"}]", "expected a JSON object, got an array" },
        MalformedCase { "\"j1\"", "expected a JSON object, got a string" },
        MalformedCase { "{\"status\":\"11\"}", "field \"status\" must be a number, got a string" },
        MalformedCase { "{\"status\":2.5}", "field \"status\" must be a whole number" },
        MalformedCase { "{\"status\":4294967296}", "field \"status\" is out of the 32-bit integer range" },
        MalformedCase { "{\"status\":-2147483649}", "field \"status\" is out of the 32-bit integer range" },
        MalformedCase { "{\"guid\":{\"id\":1}}", "field \"guid\" must be text, got an object" },
        MalformedCase { "{\"guid\":[\"j1\"]}", "field \"guid\" must be text, got an array" }));

// A text is not converted to a flag, though a number is converted to a text.
TEST(DataSchemes, FlagThatIsNotABooleanFails)
{
    EXPECT_THROW(Parse<RecognitionSessionData>(R"({"must_upgrade":"yes"})"), RecordFormatError);
}

// An empty body, blanks and null give no list at all, while "[]" gives a list with nothing in it,
// so callers must check for a value before they look at the size.
TEST(DataSchemes, ListRepliesTellNoListFromAnEmptyOne)
{
    EXPECT_EQ(ParseList<MediaData>(""), std::nullopt);
    EXPECT_EQ(ParseList<MediaData>(" \n"), std::nullopt);
    EXPECT_EQ(ParseList<MediaData>("null"), std::nullopt);
    ASSERT_TRUE(ParseList<MediaData>("[]").has_value());
    EXPECT_TRUE(ParseList<MediaData>("[]")->empty());

    auto media = ParseList<MediaData>(R"([{"guid":"a","media_type":0},{"guid":"b","media_type":-1}])");
    ASSERT_TRUE(media.has_value());
    ASSERT_EQ(media->size(), 2u);
    EXPECT_EQ((*media)[1].guid, "b");
    EXPECT_EQ((*media)[1].media_type, MediaType::TV_SERIES);
}

TEST(DataSchemes, ListReplyOfAnotherShapeFailsNamingTheItem)
{
    // A single object is refused, not taken as a list of one.
    EXPECT_THROW(ParseList<MediaData>(R"({"guid":"a"})"), RecordFormatError);
    try {
        ParseList<ProductTimelineData>(R"([{"time":1.5},{"time":"soon"}])");
        FAIL();
    } catch (const RecordFormatError& e) {
        EXPECT_EQ(e.record(), "ProductTimelineData");
        // Items are counted from 0, so "item 1" is the second, the one whose time is a text.
        EXPECT_NE(e.problem().find("item 1: field \"time\""), std::string::npos) << e.what();
    }
    // One bad item fails the whole list; the good one before it is not returned.
    EXPECT_THROW(ParseList<MediaData>(R"([{"guid":"a"}, 3])"), RecordFormatError);
}

TEST(DataSchemes, MediaReferencesAreEqualByGuidAlone)
{
    MediaData film { "m1", MediaType::FILM };
    MediaData sameGuidAsSeries { "m1", MediaType::TV_SERIES };
    MediaData other { "m2", MediaType::FILM };

    EXPECT_EQ(film, sameGuidAsSeries);
    EXPECT_NE(film, other);
    // Since equality ignores the media type, the hash must ignore it too. Otherwise two equal
    // references could fall into different buckets and the set lookup below would miss.
    EXPECT_EQ(std::hash<MediaData> {}(film), std::hash<MediaData> {}(sameGuidAsSeries));
    std::unordered_set<MediaData> seen { film };
    EXPECT_TRUE(seen.contains(sameGuidAsSeries));
    EXPECT_FALSE(seen.contains(other));
}

TEST(DataSchemes, BaseMediaDataHoldsOneKindOrNothing)
{
    BaseMediaData none;
    // The alternative stored is chosen by the type on the right; fields not named here keep their
    // defaults.
    BaseMediaData episode = TVSeriesChapterData { .guid = "e1", .seasson_number = 2 };

    EXPECT_TRUE(IsEmpty(none));
    EXPECT_FALSE(IsEmpty(episode));
    ASSERT_TRUE(std::holds_alternative<TVSeriesChapterData>(episode));
    EXPECT_EQ(std::get<TVSeriesChapterData>(episode).seasson_number, 2);
}

TEST(DataSchemes, QuickSignUpFillsUpToAFullProfileAndBack)
{
    UserProfileCreationParamsMinimal minimal { true, 34, "ana@example.org",
        "5baa61e4c9b93f3f0682250b6cf8331b7ee68fd8" };

    UserProfileCreationParams full = UserProfileCreationParams::From(minimal);

    EXPECT_TRUE(full.allow_comms);
    EXPECT_EQ(full.country_code, 34);
    EXPECT_EQ(full.email, "ana@example.org");
    EXPECT_EQ(full.hpassword, minimal.hpassword);
    // The short form has no birthday, gender or names, so From supplies these fixed values.
    EXPECT_EQ(full.birthday, "1900-01-01");
    EXPECT_EQ(full.gender, "1");
    EXPECT_EQ(full.name, "");
    EXPECT_EQ(full.surname, "");
    // Going back drops the supplied values, and the four original fields must return unchanged.
    ExpectSameFields(UserProfileCreationParamsMinimal::From(full), minimal);
}

TEST(DataSchemes, JobStatusColoursItsDiagnosticLine)
{
    // Only 0, 1 and 10 have colours of their own; the other statuses tried, 11, 5 and -1, come out
    // green.
    const std::vector<std::pair<int, std::string>> colours = { { 0, "red" }, { 1, "orange" },
        { 10, "yellow" }, { 11, "green" }, { 5, "green" }, { -1, "green" } };
    for (const auto& [status, colour] : colours) {
        RecognitionJobData job { "j9", status };
        EXPECT_EQ(job.ToString(),
            "RECOGNITION JOB DATA: j9 status <b><color=" + colour + ">" + std::to_string(status)
                + "</color></b>");
    }
}

TEST(DataSchemes, JobStatusTellsWhenResultsExistAndWhenTheMatchIsExact)
{
    // The extra parentheses are required: the preprocessor doesn't group by braces, so the comma
    // between "j" and 0 would split the macro's argument.
    EXPECT_FALSE((RecognitionJobData { "j", 0 }).HasResults());
    EXPECT_FALSE((RecognitionJobData { "j", -3 }).HasResults());
    EXPECT_TRUE((RecognitionJobData { "j", 1 }).HasResults());
    // 10 is the near miss: it must not pass for the exact match that 11 stands for.
    EXPECT_FALSE((RecognitionJobData { "j", 10 }).IsExactMatch());
    EXPECT_TRUE((RecognitionJobData { "j", 11 }).IsExactMatch());
}

TEST(DataSchemes, ProfileDiagnosticLines)
{
    UserProfileData profile { true, "1984-02-29", 34, "ana@example.org", "2", "u1", "Ana", "Puig" };
    UserProfileUpdateParams update { false, "1900-01-01", 376, "1", "Ana", std::nullopt };

    // The lines are compared letter for letter, including their spelling, and the two formats
    // differ: only the update puts colons after its first three labels. Its missing surname leaves
    // the label with nothing behind it.
    EXPECT_EQ(profile.ToString(),
        "Birhtday 1984-02-29 || countrucode 34 || email ana@example.org || gender 2 || guid u1 || name Ana "
        "|| surname "
        "Puig");
    EXPECT_EQ(update.ToString(),
        "allowcomms: false || Birhtday: 1900-01-01 || countrucode: 376 || gender 1 || name Ana || surname ");
}

TEST(DataSchemes, TextOfALocalisedEntry)
{
    EXPECT_EQ(Parse<TextL10N>(R"({"id":12,"locale":"ca_ES","text":"Escolta"})").getText(), "Escolta");
    // An entry without text yields an empty string, so callers need no check for a missing value.
    EXPECT_EQ(TextL10N {}.getText(), "");
}

// Whatever bytes arrive, reading either gives a record or a RecordFormatError.
TEST(DataSchemes, RandomBytesNeverCrashTheReader)
{
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(20240611);
    const std::string valid = ToJson(Filled<TVSeriesChapterData>());
    // Mostly JSON's own characters, so that edits often yield nearly valid text; the last two
    // bytes can't stand alone in UTF-8.
    const std::string alphabet = "{}[]\":,0123456789.-eE truefalsnl\\u\x80\xff";
    // Each call has its own try block, so a failure in one reader doesn't keep the next from
    // seeing the body. Exceptions of other types pass through to the assertion in the loop.
    auto readEverything = [](const std::string& body) {
        try {
            Parse<TVSeriesChapterData>(body);
        } catch (const RecordFormatError&) {
        }
        try {
            ParseList<RecognitionJobResultData>(body);
        } catch (const RecordFormatError&) {
        }
        try {
            Parse<RecognitionSessionData>(body);
        } catch (const RecordFormatError&) {
        }
    };
    for (int round = 0; round < 3000; ++round) {
        std::string body;
        if (round % 2 == 0) {
            std::uniform_int_distribution<int> length(0, 64), byte(0, 255);
            for (int i = length(random); i > 0; --i)
                body += static_cast<char>(byte(random));
        } else {
            // Mutations of a valid reply reach far deeper into the reader.
            body = valid;
            std::uniform_int_distribution<std::size_t> where(0, body.size() - 1);
            std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
            // Only odd rounds get here, so round % 4 is 1 or 3 and the body gets 2 or 4 edits. Two
            // may hit the same place, or put back the character already there, so some bodies stay
            // valid.
            for (int edits = 1 + round % 4; edits > 0; --edits)
                body[where(random)] = alphabet[pick(random)];
        }
        ASSERT_NO_THROW(readEverything(body)) << body;
    }
    // A reader that recursed once per bracket could run out of stack at this depth; the input has
    // to end in an ordinary format error.
    std::string deep(100000, '[');
    EXPECT_THROW(Parse<MediaData>(deep), RecordFormatError);
}
