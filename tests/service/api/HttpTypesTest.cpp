/*
 * Pins down how a request target is split into path and query, and how header names are matched.
 * SetTarget decodes query values at once but leaves the path percent-encoded, so a later split at
 * slashes cannot mistake an encoded slash for a separator.
 */
#include "service/api/HttpTypes.h"

#include <gtest/gtest.h>

namespace service {
namespace {

TEST(Request, TargetKeepsQueryOrderAndDecodesValues)
{
    Request request;
    request.SetTarget("/wapi/media/findByMostViewed?time=7889229&page=0&page_size=8&note=a%2Fb&flag");
    EXPECT_EQ(request.path, "/wapi/media/findByMostViewed");
    ASSERT_EQ(request.query.size(), 5u);
    EXPECT_EQ(request.query[0], (std::pair<std::string, std::string> { "time", "7889229" }));
    EXPECT_EQ(request.query[2].first, "page_size");
    EXPECT_EQ(request.query[3].second, "a/b");
    // A name without "=" still counts as a parameter, with an empty value; that differs from a
    // missing name, for which QueryValue returns no value.
    EXPECT_EQ(request.query[4], (std::pair<std::string, std::string> { "flag", "" }));
    EXPECT_EQ(request.QueryValue("page"), "0");
    EXPECT_FALSE(request.QueryValue("missing").has_value());
}

TEST(Request, PathStaysEncodedSoSlashesInsideASegmentSurvive)
{
    Request request;
    request.SetTarget("/wapi/user_profiles/by_email/a%2F..%2Fb%40x.org/exists");
    EXPECT_EQ(request.path, "/wapi/user_profiles/by_email/a%2F..%2Fb%40x.org/exists");
    EXPECT_TRUE(request.query.empty());
}

TEST(HeaderMap, LooksUpNamesWithoutRegardToCase)
{
    HeaderMap headers;
    headers.Set("Recognition_Session", "abc");
    headers.Set("content-type", "application/json");
    headers.Set("RECOGNITION_SESSION", "def");
    EXPECT_EQ(headers.Get("recognition_session"), "def");
    EXPECT_EQ(headers.Get("Content-Type"), "application/json");
    EXPECT_FALSE(headers.Has("method"));
    // Three calls leave two entries, because the last Set replaces "abc" under the same name in
    // another case.
    EXPECT_EQ(headers.All().size(), 2u);
}

} // namespace
} // namespace service
