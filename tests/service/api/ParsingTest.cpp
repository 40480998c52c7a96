/*
 * Tests the pieces that turn raw request text into values: version comparison, multipart splitting
 * and route lookup. Each is called directly, without a service or database. Malformed input must
 * end in an ApiError, and for routes the status carried by that error tells the causes apart.
 */
#include "service/api/ApiError.h"
#include "service/api/AppVersion.h"
#include "service/api/MultipartParser.h"
#include "service/api/Router.h"

#include <gtest/gtest.h>

namespace service {
namespace {

TEST(AppVersion, ComparesPartsAsNumbers)
{
    struct Case {
        const char* version;
        const char* minimum;
        bool below;
    };
    // Missing parts count as 0, so "6" equals 6.0.0 and is below 6.0.1. Text without a number
    // ranks below 1, an empty version is not below 0, and a number too large for 64 bits still
    // ranks above 1.
    for (const Case c : { Case { "6.32", "6.33", true }, Case { "6.33", "6.33", false },
             Case { "6.9", "6.10", true }, Case { "6.10", "6.9", false }, Case { "6", "6.0.1", true },
             Case { "6.0.0", "6", false }, Case { "6.33-beta", "6.33", false }, Case { "", "0", false },
             Case { "garbage", "1", true }, Case { "99999999999999999999", "1", false } })
        EXPECT_EQ(VersionIsBelow(c.version, c.minimum), c.below) << c.version << " vs " << c.minimum;
}

TEST(MultipartParser, SplitsPartsWithTheirNamesAndBytes)
{
    // The first part contains a line starting with "--" that is not the boundary. Only a line
    // break followed by "--XyZ" may end a part, so those bytes must stay in the content.
    const std::string body
        = "--XyZ\r\nContent-Disposition: form-data; name=\"audio_chunk\"; filename=\"temporalAudio0.wav\"\r\n"
          "Content-Type: audio/mpeg\r\n\r\nRIFF\r\n--not-the-end\r\n--XyZ\r\n"
          "Content-Disposition: form-data; name=\"note\"\r\n\r\nhello\r\n--XyZ--\r\n";
    // The boundary is given in quotes, which do not belong to it: the body uses XyZ without them.
    const auto parts = ParseMultipart("multipart/form-data; boundary=\"XyZ\"", body);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].fieldName, "audio_chunk");
    EXPECT_EQ(parts[0].fileName, "temporalAudio0.wav");
    EXPECT_EQ(parts[0].contentType, "audio/mpeg");
    // The line break just before a delimiter belongs to the delimiter and is left out of the
    // bytes.
    EXPECT_EQ(parts[0].bytes, "RIFF\r\n--not-the-end");
    EXPECT_EQ(parts[1].fieldName, "note");
    EXPECT_EQ(parts[1].bytes, "hello");
    EXPECT_TRUE(IsMultipart("Multipart/Form-Data; boundary=x"));
    EXPECT_FALSE(IsMultipart("application/json"));
}

TEST(MultipartParser, RefusesBodiesThatDoNotFollowTheBoundary)
{
    // In order: no boundary parameter, a body without any delimiter, a part that is never closed,
    // and part headers without the blank line that ends them.
    for (const auto& [type, body] :
        std::vector<std::pair<std::string, std::string>> { { "multipart/form-data", "--a\r\n\r\nx\r\n--a--" },
            { "multipart/form-data; boundary=a", "no delimiter" },
            { "multipart/form-data; boundary=a",
                "--a\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\nunterminated" },
            { "multipart/form-data; boundary=a", "--a\r\nheaders without end" } })
        EXPECT_THROW(ParseMultipart(type, body), ApiError) << body;
}

TEST(Router, PrefersLiteralSegmentsAndDecodesEachSegmentAlone)
{
    Router router;
    std::string hit;
    auto handler = [&](const char* name) {
        return [&hit, name](RequestContext&) {
            hit = name;
            return Response {};
        };
    };
    router.Add("GET", "media/{guid}/ptl", Router::Access::Open, handler("timeline"));
    router.Add("GET", "media/tv_series/{guid}", Router::Access::Open, handler("series"));
    router.Add(
        "GET", "media/{guid}/products/findByMostViewed", Router::Access::Open, handler("media products"));
    router.Add("GET", "media/tv_series/{guid}/products/findByMostViewed", Router::Access::Open,
        handler("series products"));
    router.Add("GET", "media/findByMostViewed", Router::Access::Open, handler("most viewed"));

    auto find = [&](const std::string& method, const std::string& path) {
        return router.Find(method, Router::Segments(path, "/wapi"));
    };
    // Two routes fit this path: media/{guid}/ptl with "tv_series" as the guid, and
    // media/tv_series/{guid} with "ptl". The second wins through its literal segment, although it
    // was added later.
    EXPECT_EQ(find("GET", "/wapi/media/tv_series/ptl").route->pattern[1], "tv_series");
    EXPECT_EQ(find("GET", "/wapi/media/tv_series/abc/products/findByMostViewed").params,
        std::vector<std::string> { "abc" });
    // With only four segments the longer series route cannot match, so "tv_series" is taken as the
    // guid of the general products route.
    EXPECT_EQ(find("GET", "/wapi/media/tv_series/products/findByMostViewed").route->pattern.size(), 4u);
    // The path is split before decoding, so "a%2Fb" stays one segment and becomes "a/b" only as a
    // parameter.
    EXPECT_EQ(find("GET", "/wapi/media/a%2Fb/ptl").params, std::vector<std::string> { "a/b" });
    EXPECT_EQ(find("GET", "/wapi/media/findByMostViewed").params.size(), 0u);

    // Turns a lookup into a status: the one carried by the ApiError, or 200 when a route was
    // found. No handler runs.
    auto status = [&](const std::string& method, const std::string& path) {
        try {
            find(method, path);
        } catch (const ApiError& error) {
            return error.Status();
        }
        return 200;
    };
    // The path exists for GET, so a wrong method gives 405 and not 404.
    EXPECT_EQ(status("POST", "/wapi/media/x/ptl"), 405);
    // An empty segment does not fill a placeholder.
    EXPECT_EQ(status("GET", "/wapi/media//ptl"), 404);
    EXPECT_EQ(status("GET", "/wapi/media/x/ptl/more"), 404);
    // The prefix must match as a whole segment; "/wapix" merely starts with the same letters.
    EXPECT_EQ(status("GET", "/wapix/media/x/ptl"), 404);
    // "%G0" is not a valid hex escape, which counts as a bad request and not as an unknown path.
    EXPECT_EQ(status("GET", "/wapi/media/%G0/ptl"), 400);
}

} // namespace
} // namespace service
