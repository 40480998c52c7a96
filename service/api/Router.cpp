/*
 * Chooses the handler for a request path. Add stores each pattern split at its slashes, Segments
 * cuts and decodes the incoming path the same way, and Find compares the two lists segment by
 * segment. Fit scores a pattern and Better ranks two scores. Nothing here locks, so routes must be
 * added before requests are handled in parallel.
 */
#include "service/api/Router.h"

#include "service/api/ApiError.h"
#include "service/api/PercentEncoding.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace service {

namespace {

// Only the opening brace is tested; the name inside the braces plays no part in matching.
bool IsParameter(const std::string& segment)
{
    return !segment.empty() && segment.front() == '{';
}

// Keeps empty parts: "a//b" gives "a", "", "b", and empty text gives one empty part. A trailing
// slash therefore makes a path one segment longer, and it no longer fits the pattern without it.
std::vector<std::string> SplitSlashes(std::string_view text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto slash = text.find('/', start);
        parts.emplace_back(
            text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            return parts;
        start = slash + 1;
    }
}

// How well a pattern fits: more literal segments first, then literals earlier in
// the path. Nothing when it does not fit.
std::optional<std::pair<int, std::string>> Fit(
    const std::vector<std::string>& pattern, const std::vector<std::string>& segments)
{
    if (pattern.size() != segments.size())
        return std::nullopt;
    int literals = 0;
    std::string positions; // 'L' for a literal, 'P' for a parameter: 'L' sorts first
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (IsParameter(pattern[i])) {
            if (segments[i].empty())
                return std::nullopt;
            positions.push_back('P');
        } else if (pattern[i] == segments[i]) {
            ++literals;
            positions.push_back('L');
        } else {
            return std::nullopt;
        }
    }
    return std::make_pair(literals, positions);
}

// For "media/tv_series/ptl", the pattern "media/tv_series/{guid}" scores (2, "LLP") and
// "media/{guid}/ptl" scores (2, "LPL"). The counts tie, and "LLP" sorts first, so the former wins.
bool Better(const std::pair<int, std::string>& a, const std::pair<int, std::string>& b)
{
    return a.first != b.first ? a.first > b.first : a.second < b.second;
}

} // namespace

void Router::Add(std::string method, std::string_view pattern, Access access, Handler handler)
{
    _routes.push_back(Route { std::move(method), SplitSlashes(pattern), access, std::move(handler) });
}

Router::Match Router::Find(const std::string& method, const std::vector<std::string>& segments) const
{
    const Route* best = nullptr;
    std::pair<int, std::string> bestFit;
    std::vector<std::string> allowed;
    for (const auto& route : _routes) {
        const auto fit = Fit(route.pattern, segments);
        if (!fit)
            continue;
        // Methods are gathered from all fitting patterns, whichever method was asked for, and each
        // is listed once. An empty list at the end means the path itself is unknown.
        if (std::find(allowed.begin(), allowed.end(), route.method) == allowed.end())
            allowed.push_back(route.method);
        // Better is strict, so between equal fits the route added first stays.
        if (route.method == method && (!best || Better(*fit, bestFit))) {
            best = &route;
            bestFit = *fit;
        }
    }
    if (!best) {
        if (!allowed.empty()) {
            // A 405 must say which methods the resource does take.
            std::string allow;
            for (const auto& name : allowed)
                allow += (allow.empty() ? "" : ", ") + name;
            throw ApiError(405, "Method " + method + " is not allowed here").WithHeader("Allow", allow);
        }
        throw ApiError(404, "Unknown endpoint");
    }
    // The match points into _routes; a later Add may move the routes and leave it dangling.
    Match match { best, {} };
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // Fit has ensured equal lengths, so the index is valid in both lists. The values keep
        // pattern order, which RequestContext::Param relies on.
        if (IsParameter(best->pattern[i]))
            match.params.push_back(segments[i]);
    }
    return match;
}

std::vector<std::string> Router::Segments(std::string_view path, std::string_view basePath)
{
    // The slash test stops a mere prefix from matching: with base "/wapi", both "/wapiold/x" and
    // "/wapi" alone give 404.
    if (path.substr(0, basePath.size()) != basePath || path.size() <= basePath.size()
        || path[basePath.size()] != '/')
        throw ApiError(404, "Unknown endpoint");
    std::vector<std::string> segments;
    // Splitting comes before decoding, so an escaped slash stays inside its segment: "a%2Fb" is
    // the single segment "a/b".
    for (auto& raw : SplitSlashes(path.substr(basePath.size() + 1))) {
        auto decoded = PercentDecode(raw);
        if (!decoded)
            throw ApiError(400, "Malformed percent-encoding in the path");
        segments.push_back(std::move(*decoded));
    }
    return segments;
}

} // namespace service
